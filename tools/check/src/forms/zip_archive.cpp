// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/zip_archive.h"

#include <zip.h>

#include <cstdio>

bool zip_archive_bytes(const std::vector<zip_entry>& entries, std::string& bytes, std::string& error) {
    zip_error_t failure;
    zip_error_init(&failure);
    // The archive is written into a buffer source, kept past the archive's closing to be
    // read back.
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &failure);
    zip_t* archive = buffer ? zip_open_from_source(buffer, ZIP_TRUNCATE, &failure) : nullptr;
    if (!archive) {
        error = zip_error_strerror(&failure);
        // A failed open leaves the source with the caller, so it is freed here.
        if (buffer) zip_source_free(buffer);
        zip_error_fini(&failure);
        return false;
    }
    // The archive lets go of its source when closed or discarded. This extra reference keeps the
    // buffer alive until the matching zip_source_free on each path below.
    zip_source_keep(buffer);
    for (const zip_entry& e : entries) {
        // The final 0 leaves the data with the entry. libzip reads it only in zip_close, so
        // entries must stay unchanged until then.
        zip_source_t* content = zip_source_buffer(archive, e.content.data(), e.content.size(), 0);
        zip_int64_t index = content ? zip_file_add(archive, e.name.c_str(), content, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0 || zip_set_file_compression(archive, static_cast<zip_uint64_t>(index),
                                                  e.compress ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0) < 0) {
            // Once added, the content belongs to the archive; only one that was not added is freed
            // here.
            if (content && index < 0) zip_source_free(content);
            // The message is taken before zip_discard, which frees the archive it comes from.
            error = zip_strerror(archive);
            zip_discard(archive);
            zip_source_free(buffer);
            zip_error_fini(&failure);
            return false;
        }
    }
    // Compression and writing happen here. A failed close leaves the archive open, so it must
    // still be discarded.
    bool made = zip_close(archive) == 0;
    if (!made) {
        error = zip_strerror(archive);
        zip_discard(archive);
    }
    if (made && zip_source_open(buffer) == 0) {
        zip_source_seek(buffer, 0, SEEK_END);
        zip_int64_t size = zip_source_tell(buffer);
        zip_source_seek(buffer, 0, SEEK_SET);
        bytes.assign(size > 0 ? static_cast<size_t>(size) : 0, '\0');
        // An empty buffer or a short read counts as failure.
        made = size > 0 && zip_source_read(buffer, bytes.data(), static_cast<zip_uint64_t>(size)) == size;
        zip_source_close(buffer);
        if (!made) error = "the archive could not be read back";
    } else if (made) {
        error = "the archive could not be read back";
        made = false;
    }
    zip_source_free(buffer);
    zip_error_fini(&failure);
    return made;
}
