#include "engine/media/ImageCodec.h"

#include <png.h>

// jpeglib.h needs FILE and size_t declared before it.
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <limits>
#include <new>

#include "engine/base/Log.h"
#include "engine/services/FileIo.h"

namespace engine {
namespace {

// A progressive JPEG may hold any number of scans, and each one makes the decoder pass over the
// whole picture again; a few hundred is far more than any encoder writes.
constexpr int kMaxJpegScans = 500;

// The decoder's working memory beside the coefficients: tables, Huffman state, and the rows of
// the colour conversion and upsampling (about 160 KiB measured for a picture 4096 pixels wide).
constexpr std::size_t kJpegWorkingAllowanceBytes = std::size_t{1} << 20;

// What a JPEG within the limits may need beyond its pixel buffer. A progressive (or multi-scan)
// picture keeps every coefficient of the whole picture while it is read: 64 coefficients of 2
// bytes per block of 8 x 8 samples, each of its 3 components at most at full resolution, with the
// blocks rounded up to the sampling factors (at most 4, so at most 4 blocks more on a side):
// 384 bytes per (W/8 + 4)(H/8 + 4) blocks, that is 6 W H + 192 (W + H) + 6144 bytes. W + H is
// largest for the longest side the limits allow. 7.1 MiB at the default limits, 1.6 times the
// pixel buffer; libjpeg refuses a picture that would need more ("Backing store not supported").
std::size_t jpegWorkingBytes(const ImageLimits& limits) {
    const auto side = static_cast<std::uint64_t>(std::max(limits.maxSidePixels, 0));
    const std::uint64_t pixels = std::min<std::uint64_t>(limits.maxPixels, side * side);
    const std::uint64_t otherSide = side == 0 ? 0 : std::min<std::uint64_t>(side, pixels / side + 1);
    const std::uint64_t coefficients = 6 * pixels + 192 * (side + otherSide) + 6144;
    const std::uint64_t total = coefficients + kJpegWorkingAllowanceBytes;
    const auto cap = static_cast<std::uint64_t>(std::numeric_limits<long>::max());
    return static_cast<std::size_t>(std::min(total, cap));
}

// Takes the pixel buffer; false when the memory is not there (an address-space limit), which is
// a refusal like any other. Kept apart from the decoders so that no exception leaves a function
// that holds a libpng or libjpeg state, nor passes a setjmp.
bool allocatePixels(std::vector<std::uint8_t>& pixels, std::size_t bytes) {
    try {
        pixels.resize(bytes);
        return true;
    } catch (const std::bad_alloc&) {
        pixels = std::vector<std::uint8_t>();
        return false;
    }
}

bool isPng(const std::uint8_t* data, std::size_t length) {
    static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
    return length >= 8 && std::memcmp(data, signature, 8) == 0;
}

bool isJpeg(const std::uint8_t* data, std::size_t length) {
    return length >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

bool fail(std::string& error, const char* format, ...) __attribute__((format(printf, 2, 3)));

bool fail(std::string& error, const char* format, ...) {
    char buffer[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    error = buffer;
    return false;
}

// The header's size against the limits, before any pixel memory is taken. False with the
// reason in `error`.
bool sizeAllowed(const char* format, std::uint64_t width, std::uint64_t height, const ImageLimits& limits,
                 std::string& error) {
    const auto maxSide = static_cast<std::uint64_t>(limits.maxSidePixels);
    if (width == 0 || height == 0 || width > maxSide || height > maxSide) {
        return fail(error, "%s of %llu x %llu pixels refused (limit %d on a side)", format,
                    static_cast<unsigned long long>(width), static_cast<unsigned long long>(height),
                    limits.maxSidePixels);
    }
    if (width * height > limits.maxPixels) {
        return fail(error, "%s of %llu x %llu pixels refused (limit %zu pixels)", format,
                    static_cast<unsigned long long>(width), static_cast<unsigned long long>(height),
                    limits.maxPixels);
    }
    return true;
}

bool decodePng(const std::uint8_t* data, std::size_t length, const ImageLimits& limits, DecodedPixels& out,
                std::string& error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, length)) {
        fail(error, "bad PNG header (%s)", image.message);
        return false;
    }
    if (!sizeAllowed("PNG", image.width, image.height, limits, error)) {
        png_image_free(&image);
        return false;
    }
    // 8-bit sRGB output: libpng's simplified reader gives straight, not premultiplied, alpha here.
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> pixels;
    if (!allocatePixels(pixels, PNG_IMAGE_SIZE(image))) {
        fail(error, "not enough memory for a PNG of %u x %u pixels", image.width, image.height);
        png_image_free(&image);
        return false;
    }
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        fail(error, "PNG decode failed (%s)", image.message);
        png_image_free(&image);
        return false;
    }
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgba = std::move(pixels);
    return true;
}

// libjpeg reports fatal errors through error_exit, which must not return: we jump back into
// decodeJpeg. Only plain data lives between setjmp and longjmp (the pixel vector is created
// before setjmp and only resized after it, by allocatePixels, which lets no exception out), so
// nothing is skipped that needs destruction.
struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

struct JpegProgress {
    jpeg_progress_mgr manager;
    JpegError* error;
};

[[noreturn]] void jpegErrorExit(j_common_ptr info) {
    auto* error = reinterpret_cast<JpegError*>(info->err);
    (*info->err->format_message)(info, error->message);
    std::longjmp(error->jump, 1);
}

// Warnings (corrupt or missing data: a truncated file) go nowhere here; they are counted in
// num_warnings and turn the decode into a failure afterwards.
void jpegOutputMessage(j_common_ptr) {}

void jpegProgress(j_common_ptr info) {
    if (!info->is_decompressor) return;
    auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
    if (decompress->input_scan_number > kMaxJpegScans) {
        auto* progress = reinterpret_cast<JpegProgress*>(info->progress);
        std::snprintf(progress->error->message, sizeof progress->error->message, "more than %d scans",
                      kMaxJpegScans);
        std::longjmp(progress->error->jump, 1);
    }
}

bool decodeJpeg(const std::uint8_t* data, std::size_t length, const ImageLimits& limits, DecodedPixels& out,
                std::string& error) {
    jpeg_decompress_struct info;
    std::memset(&info, 0, sizeof info);
    JpegError jpegError;
    std::memset(&jpegError, 0, sizeof jpegError);
    JpegProgress progress;
    std::memset(&progress, 0, sizeof progress);
    std::vector<std::uint8_t> rgba;

    info.err = jpeg_std_error(&jpegError.manager);
    jpegError.manager.error_exit = jpegErrorExit;
    jpegError.manager.output_message = jpegOutputMessage;
    progress.manager.progress_monitor = jpegProgress;
    progress.error = &jpegError;
    if (setjmp(jpegError.jump)) {
        fail(error, "JPEG decode failed (%s)", jpegError.message);
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    info.progress = &progress.manager;
    // A progressive picture keeps all its coefficients while it is read: enough for the largest
    // picture within the limits, no more (more fails the decode).
    info.mem->max_memory_to_use = static_cast<long>(jpegWorkingBytes(limits));
    jpeg_mem_src(&info, data, static_cast<unsigned long>(length));
    jpeg_read_header(&info, TRUE);
    if (!sizeAllowed("JPEG", info.image_width, info.image_height, limits, error)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // Grey and YCbCr pictures convert to RGBA with opaque alpha, straight into the picture's own
    // buffer; CMYK ones make libjpeg fail, which is a refusal.
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    const std::size_t width = info.output_width;
    const std::size_t height = info.output_height;
    if (!allocatePixels(rgba, width * height * 4)) {
        jpeg_destroy_decompress(&info);
        return fail(error, "not enough memory for a JPEG of %zu x %zu pixels", width, height);
    }
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = rgba.data() + static_cast<std::size_t>(info.output_scanline) * width * 4;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    const long warnings = jpegError.manager.num_warnings;
    jpeg_destroy_decompress(&info);
    if (warnings > 0) {
        // libjpeg fills what is missing with grey and carries on; we would rather show nothing.
        fail(error, "JPEG data is truncated or corrupt (%ld warnings)", warnings);
        return false;
    }

    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.rgba = std::move(rgba);
    return true;
}

bool decodeBytes(const std::uint8_t* data, std::size_t length, const ImageLimits& limits, DecodedPixels& out,
                 std::string& error) {
    if (data == nullptr || length == 0) {
        fail(error, "no bytes to decode");
        return false;
    }
    if (length > limits.maxBytes) {
        fail(error, "%zu bytes refused (limit %zu)", length, limits.maxBytes);
        return false;
    }
    if (isPng(data, length)) return decodePng(data, length, limits, out, error);
    if (isJpeg(data, length)) return decodeJpeg(data, length, limits, out, error);
    fail(error, "unknown picture format (%zu bytes)", length);
    return false;
}

}  // namespace

bool decodeImage(const std::uint8_t* data, std::size_t length, const ImageLimits& limits, DecodedPixels& out,
                std::string& error) {
    // The pixel buffers are allocated where a failure is a plain refusal; any other allocation
    // that fails (a reason's text) is one too, so that a decode on a worker thread never throws.
    try {
        return decodeBytes(data, length, limits, out, error);
    } catch (const std::bad_alloc&) {
        out = DecodedPixels();
        error.clear();
        error = "out of memory";  // short enough to need no allocation
        return false;
    }
}

bool encodePngFile(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
                   bool dropAlpha) {
    ENGINE_ASSERT(width > 0 && height > 0 &&
                      rgba.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4,
                  "PNG pixels do not match the size");
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> rgb;
    const void* buffer = rgba.data();
    if (dropAlpha) {
        // The pixels hold straight colour values, so dropping alpha keeps each pixel's own colour
        // (a premultiplied buffer would come out darkened where it was transparent).
        image.format = PNG_FORMAT_RGB;
        rgb.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
        for (std::size_t i = 0, j = 0; i < rgba.size(); i += 4, j += 3) {
            rgb[j] = rgba[i];
            rgb[j + 1] = rgba[i + 1];
            rgb[j + 2] = rgba[i + 2];
        }
        buffer = rgb.data();
    }

    // Encode in memory first, so that an encoder failure never truncates an existing file.
    // One pass into a buffer of the largest size the encoder can produce (asking for the size
    // first would compress the whole picture twice).
    image.flags |= PNG_IMAGE_FLAG_FAST;
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
    std::vector<std::uint8_t> encoded(size);
    if (!png_image_write_to_memory(&image, encoded.data(), &size, 0, buffer, 0, nullptr)) {
        ENGINE_LOGW("image: cannot encode PNG for %s (%s)", path.c_str(), image.message);
        return false;
    }

    std::string why;
    if (!replaceFile(path, std::string_view(reinterpret_cast<const char*>(encoded.data()), size), why)) {
        ENGINE_LOGW("image: cannot save %s: %s", path.c_str(), why.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
