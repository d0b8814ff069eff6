#ifndef VORN_GZ_GZ_DECOMPRESSOR_H
#define VORN_GZ_GZ_DECOMPRESSOR_H

// GZDecompressor: inflates one message at a time; the stream is reset after every message,
// so a corrupt message leaves the next one unharmed.

#include <memory>
#include <string>

namespace vorn {

struct GZDecompressorImpl;

class GZDecompressor {
private:
    std::unique_ptr<GZDecompressorImpl> M_impl;

public:
    GZDecompressor(const GZDecompressor&) = delete;
    GZDecompressor& operator=(const GZDecompressor&) = delete;

    /// An inflate stream.
    GZDecompressor();

    /// Ends the stream and frees the output buffer.
    ~GZDecompressor();

    /// Inflates src_size bytes of src into dest; zlib's last status. A clean message gives
    /// Z_OK, Z_BUF_ERROR or Z_STREAM_END; on any other status (corrupt or incomplete data)
    /// dest is empty.
    int decompress(const char* src, int src_size, std::string& dest);

    /// True when a status from decompress() means the message inflated completely.
    static bool isClean(int status);
};

}  // namespace vorn

#endif
