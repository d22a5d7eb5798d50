// packetplan: the program's entry, the same for both devices.
#include "core/startup.h"
#include "platform/device.h"

int main(int argc, char** argv) { start_program(device_start(argc, argv)); }
