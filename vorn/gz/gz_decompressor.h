#ifndef VORN_GZ_GZ_DECOMPRESSOR_H
#define VORN_GZ_GZ_DECOMPRESSOR_H

// GZDecompressor: inflates one message at a time; the stream is reset after every message,
// so a corrupt message leaves the next one unharmed.

#include <cstddef>
#include <memory>
#include <string>

namespace vorn {

struct GZDecompressorImpl;

class GZDecompressor {
private:
    std::unique_ptr<GZDecompressorImpl> M_impl;

public:
    //! the most bytes one message may inflate to
    static constexpr int MAX_OUTPUT = 64 * 1024;

    GZDecompressor(const GZDecompressor&) = delete;
    GZDecompressor& operator=(const GZDecompressor&) = delete;

    /// An inflate stream.
    GZDecompressor();

    /// Ends the stream and frees the output buffer.
    ~GZDecompressor();

    /// Inflates src_size bytes of src into dest; zlib's last status. A clean message gives
    /// Z_OK, Z_BUF_ERROR or Z_STREAM_END; on any other status (corrupt or incomplete data,
    /// or Z_MEM_ERROR for more than MAX_OUTPUT bytes of output) dest is empty.
    int decompress(const char* src, int src_size, std::string& dest);

    /// Bytes the output buffer holds between messages.
    std::size_t bufferCapacity() const;

    /// True when a status from decompress() means the message inflated completely.
    static bool isClean(int status);
};

}  // namespace vorn

#endif
