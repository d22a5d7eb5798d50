#include "core/state.h"
#include "servers/symbols.h"
#include "places.h"
