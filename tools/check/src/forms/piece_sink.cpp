// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/piece_sink.h"

#include "platform/files.h"

// Writes to the stream when one is set, else through file, which must then be non-null.
void hand_on(piece_sink& to) {
    if (to.stream)
        fwrite(to.text.data(), 1, to.text.size(), to.stream);
    else
        write_file_replacement(*to.file, to.text);
    to.text.clear();
}
