// Data files as DOS found them: a name that does not exist as written is looked up
// regardless of letter case, "\" and "/" both separate directories, and texts read
// take CR LF as one line end and a Ctrl-Z byte as the end of the file.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// The name the file system knows for a data file name: separators made "/", and each
// part that does not exist as written replaced by the entry of its directory that
// differs from it only in letter case, when there is one.
std::string resolve_data_name(const char* name);

// fopen of the resolved name.
FILE* open_data_file(const char* name, const char* mode);

bool data_file_exists(const char* name);
void remove_data_file(const char* name);

// The next character of a text: CR LF comes as "\n"; EOF at the end or at Ctrl-Z.
int read_text_char(FILE* file);

// Reads a line as fgets does: up to size - 1 characters, ending after its "\n".
// Returns false when the read met the end of the file, even part way through a
// line: that text is not to be used.
bool read_text_line(FILE* file, char* buffer, int size);

// A text held in memory, read line by line under the same rules as a file.
struct text_in_memory {
    const char* next;
    const char* end;
};

// read_text_line of a text in memory; length, when given, receives the line's length.
bool read_text_line(text_in_memory& text, char* buffer, int size, int* length = nullptr);

// Reads an open file's bytes from its start into content, whose memory is kept for
// the next read: one read, unless the file grew since its size was taken. False when
// it cannot be read.
bool read_open_file(FILE* file, std::string& content);

// Writes text at the start of an open file in one write, over the bytes it held
// there; any bytes behind them stay.
void write_at_start(FILE* file, std::string_view text);

// Makes a scratch file anew with content, in one write: removed and created again, as
// an emptied and rewritten file would be forced out to the disk as it is closed on
// some file systems (ext4). Its name is resolved the first time only.
void write_scratch_file(const char* name, std::string_view content);

// Reads a whole file's bytes; false when it cannot be read.
bool read_whole_file(const char* name, std::string& content);

// Replaces a file's content safely: writes a temporary file beside it and renames it
// over the file, so an interruption leaves either the old or the new content.
bool replace_file_content(const char* name, const std::string& content);
