#include <vorn/gz/gz_decompressor.h>

#include <vorn/gz/gz_output_buffer.h>

#include <zlib.h>

#include <cstring>

namespace vorn {

struct GZDecompressorImpl {
    z_stream M_stream;
    GZOutputBuffer M_out;
    bool M_stream_ok = false;

    GZDecompressorImpl() { std::memset(&M_stream, 0, sizeof(M_stream)); }
};

namespace {

// zlib's data_type bit: inflate stopped between two blocks, not inside one.
constexpr int AT_BLOCK_BOUNDARY = 128;

}  // namespace

GZDecompressor::GZDecompressor()
    : M_impl(new GZDecompressorImpl)
{
    M_impl->M_stream.zalloc = Z_NULL;
    M_impl->M_stream.zfree = Z_NULL;
    M_impl->M_stream.opaque = Z_NULL;
    M_impl->M_stream.next_in = Z_NULL;
    M_impl->M_stream.avail_in = 0;
    M_impl->M_stream_ok = (inflateInit(&M_impl->M_stream) == Z_OK);
}

GZDecompressor::~GZDecompressor()
{
    if (M_impl->M_stream_ok) {
        inflateEnd(&M_impl->M_stream);
    }
}

std::size_t GZDecompressor::bufferCapacity() const
{
    return M_impl->M_out.capacity();
}

bool GZDecompressor::isClean(int status)
{
    return status == Z_OK || status == Z_BUF_ERROR || status == Z_STREAM_END;
}

int GZDecompressor::decompress(const char* src, int src_size, std::string& dest)
{
    dest.clear();
    GZDecompressorImpl& impl = *M_impl;
    if (!impl.M_stream_ok || src_size < 0 || (src == nullptr && src_size > 0)) {
        return Z_STREAM_ERROR;
    }

    z_stream& strm = impl.M_stream;
    strm.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(src));
    strm.avail_in = static_cast<uInt>(src_size);
    bool at_block_boundary = false;
    int status = impl.M_out.run(strm, src_size * 2, MAX_OUTPUT, [&strm, &at_block_boundary] {
        const int step = inflate(&strm, Z_SYNC_FLUSH);
        if (step == Z_OK) {
            // The call that makes no more progress does not report the position: keep this one.
            at_block_boundary = (strm.data_type & AT_BLOCK_BOUNDARY) != 0;
        }
        return step;
    });

    // Input that ends inside a block is a cut message: what came out of it is not the text.
    if (status == Z_BUF_ERROR && (strm.avail_in != 0 || !at_block_boundary)) {
        status = Z_DATA_ERROR;
    }

    if (isClean(status)) {
        dest = impl.M_out.written(strm);
    }

    inflateReset(&strm);
    return status;
}

}  // namespace vorn
