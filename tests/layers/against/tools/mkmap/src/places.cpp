#include "places.h"
#include "platform/files.h"
