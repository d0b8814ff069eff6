#ifndef VORN_GZ_GZ_OUTPUT_BUFFER_H
#define VORN_GZ_GZ_OUTPUT_BUFFER_H

// GZOutputBuffer: the output side shared by the compressor and the decompressor. It keeps
// its memory between messages and grows by half whenever a zlib call runs out of room.

#include <zlib.h>

#include <algorithm>
#include <cstddef>
#include <new>
#include <string>
#include <vector>

namespace vorn {

class GZOutputBuffer {
public:
    /// Runs step (one deflate or inflate call on strm) until it returns something other than
    /// Z_OK, with the output going to this buffer from its start; an empty buffer first gets
    /// initial_size bytes (at least 1). Returns the last status, or Z_MEM_ERROR when the
    /// buffer cannot grow or the output would pass max_output bytes; in that case the buffer
    /// goes back to its size before the run. The bytes written are in written(strm).
    template <typename Step>
    int run(z_stream& strm, const int initial_size, const std::size_t max_output, Step step)
    {
        const std::size_t size_before = M_buffer.size();
        if (M_buffer.empty() && !resize(std::max(initial_size, 1))) {
            return Z_MEM_ERROR;
        }
        strm.next_out = M_buffer.data();
        strm.avail_out = static_cast<uInt>(M_buffer.size());
        M_total_before = strm.total_out;

        // One byte of room beyond the limit tells a full output from a longer one.
        const std::size_t room = std::max(max_output, max_output + 1);
        int status = Z_OK;
        do {
            if (strm.avail_out == 0) {
                const std::size_t used = M_buffer.size();
                if (used > max_output
                    || !resize(std::min(room, used + std::max<std::size_t>(used / 2, 1)))) {
                    shrink(size_before);
                    return Z_MEM_ERROR;
                }
                strm.next_out = M_buffer.data() + used;
                strm.avail_out = static_cast<uInt>(M_buffer.size() - used);
            }
            status = step();
        } while (status == Z_OK);

        if (strm.total_out - M_total_before > max_output) {
            shrink(size_before);
            return Z_MEM_ERROR;
        }
        return status;
    }

    /// The bytes the last run wrote, as text.
    std::string written(const z_stream& strm) const
    {
        return std::string(reinterpret_cast<const char*>(M_buffer.data()),
                           static_cast<std::size_t>(strm.total_out - M_total_before));
    }

    /// Bytes held for output between runs.
    std::size_t capacity() const { return M_buffer.capacity(); }

private:
    // Grows to exactly size bytes (no spare capacity).
    bool resize(const std::size_t size)
    {
        try {
            M_buffer.reserve(size);
            M_buffer.resize(size);
        } catch (const std::bad_alloc&) {
            return false;
        }
        return true;
    }

    // Gives back the memory beyond size bytes.
    void shrink(const std::size_t size)
    {
        std::vector<unsigned char>(M_buffer.begin(),
                                   M_buffer.begin() + static_cast<std::ptrdiff_t>(size))
            .swap(M_buffer);
    }

    std::vector<unsigned char> M_buffer;
    uLong M_total_before = 0;
};

}  // namespace vorn

#endif
