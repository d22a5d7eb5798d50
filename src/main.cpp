// SPDX-License-Identifier: GPL-3.0-or-later
// packetplan: the program's entry, the same for both devices.
#include "platform/device.h"
#include "program/startup.h"

int main(int argc, char** argv) { start_program(device_start(argc, argv)); }
