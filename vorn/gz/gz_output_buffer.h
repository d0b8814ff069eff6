#ifndef VORN_GZ_GZ_OUTPUT_BUFFER_H
#define VORN_GZ_GZ_OUTPUT_BUFFER_H

// GZOutputBuffer: the output side shared by the compressor and the decompressor. It keeps
// its memory between messages and grows by half whenever a zlib call runs out of room.

#include <zlib.h>

#include <algorithm>
#include <new>
#include <string>
#include <vector>

namespace vorn {

class GZOutputBuffer {
public:
    /// Runs step (one deflate or inflate call on strm) until it returns something other than
    /// Z_OK, with the output going to this buffer from its start; an empty buffer first gets
    /// initial_size bytes (at least 1). Returns the last status, or Z_MEM_ERROR when the
    /// buffer cannot grow; the bytes written are in written(strm).
    template <typename Step>
    int run(z_stream& strm, const int initial_size, Step step)
    {
        if (M_buffer.empty() && !resize(std::max(initial_size, 1))) {
            return Z_MEM_ERROR;
        }
        strm.next_out = M_buffer.data();
        strm.avail_out = static_cast<uInt>(M_buffer.size());
        M_total_before = strm.total_out;

        int status = Z_OK;
        do {
            if (strm.avail_out == 0) {
                const std::size_t used = M_buffer.size();
                if (!resize(used + std::max<std::size_t>(used / 2, 1))) {
                    return Z_MEM_ERROR;
                }
                strm.next_out = M_buffer.data() + used;
                strm.avail_out = static_cast<uInt>(M_buffer.size() - used);
            }
            status = step();
        } while (status == Z_OK);
        return status;
    }

    /// The bytes the last run wrote, as text.
    std::string written(const z_stream& strm) const
    {
        return std::string(reinterpret_cast<const char*>(M_buffer.data()),
                           static_cast<std::size_t>(strm.total_out - M_total_before));
    }

private:
    bool resize(const std::size_t size)
    {
        try {
            M_buffer.resize(size);
        } catch (const std::bad_alloc&) {
            return false;
        }
        return true;
    }

    std::vector<unsigned char> M_buffer;
    uLong M_total_before = 0;
};

}  // namespace vorn

#endif
