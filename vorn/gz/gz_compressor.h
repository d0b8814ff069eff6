#ifndef VORN_GZ_GZ_COMPRESSOR_H
#define VORN_GZ_GZ_COMPRESSOR_H

// GZCompressor: deflates one message at a time into its own zlib stream segment (sync flush,
// stream reset after each message), so every message can be inflated on its own.

#include <memory>
#include <string>

namespace vorn {

struct GZCompressorImpl;

class GZCompressor {
private:
    std::unique_ptr<GZCompressorImpl> M_impl;

public:
    GZCompressor(const GZCompressor&) = delete;
    GZCompressor& operator=(const GZCompressor&) = delete;

    /// A deflate stream at level (levels of 10 and above become 9).
    explicit GZCompressor(int level);

    /// Ends the stream and frees the output buffer.
    ~GZCompressor();

    /// Changes the level (10 and above become 9); zlib's status.
    int setLevel(int level);

    /// Deflates src_size bytes of src into dest; zlib's last status (Z_BUF_ERROR, -5, for a
    /// complete message). dest is empty when the message could not be compressed completely.
    int compress(const char* src, int src_size, std::string& dest);
};

}  // namespace vorn

#endif
