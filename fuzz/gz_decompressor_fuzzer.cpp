// Arbitrary bytes into the decompressor; and the same bytes deflated must inflate to themselves.

#include "fuzz_support.h"

#include <vorn/gz/gz_compressor.h>
#include <vorn/gz/gz_decompressor.h>

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vorn::fuzz::silenceConsole();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const char* bytes = reinterpret_cast<const char*>(data);
    const int len = static_cast<int>(size);

    vorn::GZDecompressor decompressor;
    std::string out;
    decompressor.decompress(bytes, len, out);
    // A second call on the same object must start afresh.
    decompressor.decompress(bytes, len, out);

    // The client deflates what it sends and the peer inflates it: the text must come back.
    vorn::GZCompressor compressor(1 + static_cast<int>(size % 9));
    std::string packed;
    compressor.compress(bytes, len, packed);
    if (!packed.empty()) {
        const int status =
            decompressor.decompress(packed.data(), static_cast<int>(packed.size()), out);
        if (!vorn::GZDecompressor::isClean(status) || out != std::string(bytes, size)) {
            std::abort();
        }
    }
    return 0;
}
