// Server symbols, labels and coverage circles, the home marker and the range rings.
#pragma once

void draw_home_and_circles();
