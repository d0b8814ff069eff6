/*
 * Deflates one message at a time through a zlib stream held in GZCompressorImpl and writes the
 * output to its reusable GZOutputBuffer. compress() flushes each message with Z_SYNC_FLUSH, copies
 * the output only when the message ended cleanly, and resets the stream so that every message can
 * be inflated without the ones before it.
 */
#include <vorn/gz/gz_compressor.h>

#include <vorn/gz/gz_output_buffer.h>

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace vorn {

// M_stream_ok records whether deflateInit succeeded; setLevel, compress and the destructor touch
// the stream only when it is set.
struct GZCompressorImpl {
    z_stream M_stream;
    GZOutputBuffer M_out;
    bool M_stream_ok = false;

    GZCompressorImpl() { std::memset(&M_stream, 0, sizeof(M_stream)); }
};

namespace {

int clamp_level(int level)
{
    // Only the upper end is capped, so a level below -1 goes on to zlib, which rejects it and
    // leaves the stream unusable.
    return std::min(level, 9);
}

}  // namespace

GZCompressor::GZCompressor(int level)
    : M_impl(new GZCompressorImpl)
{
    level = clamp_level(level);
    M_impl->M_stream.zalloc = Z_NULL;
    M_impl->M_stream.zfree = Z_NULL;
    M_impl->M_stream.opaque = Z_NULL;
    M_impl->M_stream_ok = (deflateInit(&M_impl->M_stream, level) == Z_OK);
    if (M_impl->M_stream_ok) {
        deflateParams(&M_impl->M_stream, level, Z_DEFAULT_STRATEGY);
    }
}

GZCompressor::~GZCompressor()
{
    if (M_impl->M_stream_ok) {
        deflateEnd(&M_impl->M_stream);
    }
}

int GZCompressor::setLevel(int level)
{
    if (!M_impl->M_stream_ok) {
        return Z_STREAM_ERROR;
    }
    return deflateParams(&M_impl->M_stream, clamp_level(level), Z_DEFAULT_STRATEGY);
}

int GZCompressor::compress(const char* src, int src_size, std::string& dest)
{
    dest.clear();
    GZCompressorImpl& impl = *M_impl;
    if (!impl.M_stream_ok || src_size < 0 || (src == nullptr && src_size > 0)) {
        return Z_STREAM_ERROR;
    }

    z_stream& strm = impl.M_stream;
    strm.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(src));
    strm.avail_in = static_cast<uInt>(src_size);
    // The first buffer is 1% over the input plus 12 bytes (1000 bytes of input give 1022), and the
    // output has no limit. Once all input is flushed, the next deflate call can make no progress
    // and returns Z_BUF_ERROR, which ends the loop for a complete message.
    const int status = impl.M_out.run(strm, static_cast<int>(src_size * 1.01 + 12),
                                      std::numeric_limits<std::size_t>::max(),
                                      [&strm] { return deflate(&strm, Z_SYNC_FLUSH); });

    // A half-compressed message would inflate to a wrong text on the other side.
    if (status == Z_BUF_ERROR || status == Z_STREAM_END) {
        dest = impl.M_out.written(strm);
    }

    // The reset runs on success and on failure alike, so a failed message does not spoil the next
    // one.
    deflateReset(&strm);
    return status;
}

}  // namespace vorn
