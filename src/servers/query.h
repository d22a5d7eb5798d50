// The position query: the servers in the cursor's grid square.
#pragma once

void position_query();
