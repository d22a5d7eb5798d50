# SPDX-License-Identifier: GPL-3.0-or-later
# The layers of src/, one folder each, on floors from the lowest up. A layer's code
# includes and links only its own folder and the layers of the floors below it, never
# one of its own floor; src/main.cpp, the tools, the tests and the benchmarks stand
# above them all. The build (the top CMakeLists.txt) and the include check
# (check_layers.cmake) both read the floors from here.
set(packetplan_floors
  "core draw"
  "platform geo"
  "files map radio"
  "servers screens"
  "program")
