#include <vorn/gz/gz_compressor.h>

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace vorn {

struct GZCompressorImpl {
    z_stream M_stream;
    std::vector<unsigned char> M_out_buffer;
    int M_out_size = 0;
    int M_out_avail = 0;
    bool M_stream_ok = false;

    GZCompressorImpl() { std::memset(&M_stream, 0, sizeof(M_stream)); }
};

namespace {

int clamp_level(int level)
{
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

    if (impl.M_out_buffer.empty()) {
        const int size = std::max(static_cast<int>(src_size * 1.01 + 12), 1);
        try {
            impl.M_out_buffer.resize(size);
        } catch (const std::bad_alloc&) {
            return Z_MEM_ERROR;
        }
        impl.M_out_size = size;
    }

    z_stream& strm = impl.M_stream;
    strm.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(src));
    strm.avail_in = static_cast<uInt>(src_size);
    strm.next_out = impl.M_out_buffer.data();
    strm.avail_out = static_cast<uInt>(impl.M_out_size);
    const uLong total_before = strm.total_out;

    int status = Z_OK;
    do {
        if (strm.avail_out == 0) {
            const int used = impl.M_out_size;
            const int grown = used + std::max(static_cast<int>(used * 0.5), 1);
            try {
                impl.M_out_buffer.resize(grown);
            } catch (const std::bad_alloc&) {
                status = Z_MEM_ERROR;
                break;
            }
            impl.M_out_size = grown;
            strm.next_out = impl.M_out_buffer.data() + used;
            strm.avail_out = static_cast<uInt>(grown - used);
        }
        status = deflate(&strm, Z_SYNC_FLUSH);
    } while (status == Z_OK);

    impl.M_out_avail = static_cast<int>(strm.total_out - total_before);
    // A half-compressed message would inflate to a wrong text on the other side.
    if (status == Z_BUF_ERROR || status == Z_STREAM_END) {
        dest.assign(reinterpret_cast<const char*>(impl.M_out_buffer.data()), impl.M_out_avail);
    }

    deflateReset(&strm);
    strm.next_out = impl.M_out_buffer.data();
    strm.avail_out = static_cast<uInt>(impl.M_out_size);
    impl.M_out_avail = 0;
    return status;
}

}  // namespace vorn
