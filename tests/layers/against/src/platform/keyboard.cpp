#include "core/state.h"
#include "servers/symbols.h"
