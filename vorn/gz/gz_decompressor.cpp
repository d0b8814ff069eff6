#include <vorn/gz/gz_decompressor.h>

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace vorn {

struct GZDecompressorImpl {
    z_stream M_stream;
    std::vector<unsigned char> M_out_buffer;
    int M_out_size = 0;
    int M_out_avail = 0;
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

    if (impl.M_out_buffer.empty()) {
        const int size = std::max(src_size * 2, 1);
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
    bool at_block_boundary = false;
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
        status = inflate(&strm, Z_SYNC_FLUSH);
        if (status == Z_OK) {
            // The call that makes no more progress does not report the position: keep this one.
            at_block_boundary = (strm.data_type & AT_BLOCK_BOUNDARY) != 0;
        }
    } while (status == Z_OK);

    // Input that ends inside a block is a cut message: what came out of it is not the text.
    if (status == Z_BUF_ERROR && (strm.avail_in != 0 || !at_block_boundary)) {
        status = Z_DATA_ERROR;
    }

    impl.M_out_avail = static_cast<int>(strm.total_out - total_before);
    if (isClean(status)) {
        dest.assign(reinterpret_cast<const char*>(impl.M_out_buffer.data()), impl.M_out_avail);
    }

    inflateReset(&strm);
    strm.next_out = impl.M_out_buffer.data();
    strm.avail_out = static_cast<uInt>(impl.M_out_size);
    impl.M_out_avail = 0;
    return status;
}

}  // namespace vorn
