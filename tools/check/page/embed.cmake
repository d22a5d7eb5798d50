# SPDX-License-Identifier: GPL-3.0-or-later
# Writes a C++ source that defines each given file's bytes as a std::string_view:
#   cmake -DOUTPUT=FILE.cpp -DHEADER=NAME.h -DFILES="name=path;name=path" -P embed.cmake
# The bytes are written as numbers, so that no text of a file can end its literal.
if(NOT OUTPUT OR NOT HEADER OR NOT FILES)
  message(FATAL_ERROR "usage: cmake -DOUTPUT=FILE.cpp -DHEADER=NAME.h -DFILES=\"name=path;...\" -P embed.cmake")
endif()
set(text "// Made by tools/check/page/embed.cmake from the page's files: not to be edited.\n#include \"${HEADER}\"\n")
foreach(entry IN LISTS FILES)
  string(FIND "${entry}" "=" split)
  string(SUBSTRING "${entry}" 0 ${split} name)
  math(EXPR from "${split} + 1")
  string(SUBSTRING "${entry}" ${from} -1 path)
  file(READ "${path}" bytes HEX)
  string(LENGTH "${bytes}" digits)
  math(EXPR size "${digits} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${bytes}")
  string(APPEND text "\nstatic const char ${name}_bytes[] = {\n${bytes}'\\0'};\n"
    "const std::string_view ${name}(${name}_bytes, ${size});\n")
endforeach()
file(WRITE "${OUTPUT}" "${text}")
