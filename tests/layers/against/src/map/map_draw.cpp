#include "core/state.h"
#include "platform/files.h"
#include "../servers/symbols.h"
