// The clips of --record through FFmpeg's libraries, built as a module of
// its own that the binary loads only to make a clip: a saver linked
// against FFmpeg would map and relocate a hundred libraries at every start.
#include <cfenv>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/linux/ffmpeg/clip_module.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libavutil/samplefmt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace {

// The game thread rounds toward minus infinity; the codecs are written for
// the default mode, and a clip must not depend on the mode it was made in.
struct NearestRounding {
    // Initialised before the constructor's body runs, so it holds the caller's mode from before
    // the change. The destructor puts that back on every return path. The mode belongs to the
    // calling thread.
    int saved = std::fegetround();
    NearestRounding() { std::fesetround(FE_TONEAREST); }
    ~NearestRounding() { std::fesetround(saved); }
    NearestRounding(const NearestRounding&) = delete;
    NearestRounding& operator=(const NearestRounding&) = delete;
};

// The encoder names are defaults: openClip takes the request's own name instead when it gives one.
// The readable names beside them only go into error messages.
struct ContainerSetup {
    const char* muxer;
    const char* videoEncoder;
    const char* videoName;
    const char* soundEncoder;
    const char* soundName;
    int soundRate;  // 0 keeps the input's rate; Opus only takes 48 kHz
    std::int64_t soundBitRate;
};

const ContainerSetup mp4Setup = {"mp4", "libx264", "H.264", "aac", "AAC", 0, 160000};
const ContainerSetup webmSetup = {"webm", "libvpx-vp9", "VP9", "libopus", "Opus", 48000, 128000};

struct EncodedStream {
    AVCodecContext* codec = nullptr;
    // Owned by the format context, so freeStream only drops the pointer and avformat_free_context
    // does the freeing.
    AVStream* stream = nullptr;
    AVFrame* frame = nullptr;
    // Counted in the codec's time base: frames for the picture, samples for the sound.
    std::int64_t nextPts = 0;
};

struct Clip {
    bool open = false;
    // True only once avio_open has succeeded. Before that, releaseClip must not delete a file that
    // already lay at the path.
    bool fileCreated = false;
    std::string path;
    int width = 0, height = 0;
    AVFormatContext* format = nullptr;
    EncodedStream video, sound;
    // Samples per channel in one full codec frame, the unit encodeBufferedSound takes from the
    // fifo.
    int soundFrameSize = 0;
    SwsContext* scaler = nullptr;
    SwrContext* resampler = nullptr;
    AVAudioFifo* fifo = nullptr;
    AVPacket* packet = nullptr;
    std::vector<std::uint8_t> converted;  // resampled sound on its way to the fifo
};

// The one clip all calls work on, without a lock. An empty Clip means nothing is being recorded.
Clip clip;
// Error pointers handed out lead here, so a text lasts only until the next failure overwrites it.
char message[512];

// The result is false in every case, so a caller can report and return in one statement. Text
// beyond 511 characters is cut off, and a null `error` is allowed.
bool fail(const char** error, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    if (error) *error = message;
    return false;
}

std::string avText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

void freeStream(EncodedStream& stream) {
    avcodec_free_context(&stream.codec);
    av_frame_free(&stream.frame);
    stream = EncodedStream{};
}

// Works on a clip in any state of completion, which lets openClip fail at any step and clean up
// here. The output is closed before the format context is freed, because freeing the context does
// not close it, and the file is removed only after that.
void releaseClip(bool removeFile) {
    if (clip.format) {
        if (clip.format->pb) avio_closep(&clip.format->pb);
        avformat_free_context(clip.format);
    }
    freeStream(clip.video);
    freeStream(clip.sound);
    sws_freeContext(clip.scaler);
    swr_free(&clip.resampler);
    if (clip.fifo) av_audio_fifo_free(clip.fifo);
    av_packet_free(&clip.packet);
    if (removeFile && clip.fileCreated) std::remove(clip.path.c_str());
    clip = Clip{};
}

// "WHAT: the library's reason", and the clip given up.
bool abandonWith(const char** error, const std::string& what, int code) {
    fail(error, "%s: %s", what.c_str(), avText(code).c_str());
    releaseClip(true);
    return false;
}

// Sends a frame (null: the end) and writes every packet it gives back.
int encode(EncodedStream& stream, const AVFrame* frame) {
    // The loop below empties the encoder after every frame, so the next send finds it ready to
    // accept input.
    int result = avcodec_send_frame(stream.codec, frame);
    if (result < 0) return result;
    for (;;) {
        result = avcodec_receive_packet(stream.codec, clip.packet);
        // EAGAIN means the encoder wants more input before it gives another packet; EOF is the
        // normal end after a null frame. Neither is a failure.
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) return 0;
        if (result < 0) return result;
        // The muxer may have chosen another time base than the codec's. With milliseconds in the
        // container, picture 3 at 60 frames a second goes from 3 to 50.
        av_packet_rescale_ts(clip.packet, stream.codec->time_base, stream.stream->time_base);
        clip.packet->stream_index = stream.stream->index;
        // This call takes over the packet's data and leaves the packet blank, so the same one
        // serves the next round. It also orders sound and picture packets by time.
        result = av_interleaved_write_frame(clip.format, clip.packet);
        if (result < 0) return result;
    }
}

// Null means out of memory. Whatever was allocated stays in `stream` for releaseClip to free.
AVStream* addStream(const AVCodec* codec, EncodedStream& stream) {
    stream.codec = avcodec_alloc_context3(codec);
    stream.stream = avformat_new_stream(clip.format, nullptr);
    stream.frame = av_frame_alloc();
    if (!stream.codec || !stream.stream || !stream.frame) return nullptr;
    // Bit-exact: no library version in the stream, same bytes on every run.
    stream.codec->flags |= AV_CODEC_FLAG_BITEXACT;
    // Some containers keep the codec's headers in their own header rather than in the packets. The
    // encoder has to know this before avcodec_open2.
    if (clip.format->oformat->flags & AVFMT_GLOBALHEADER) stream.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    // One thread: frame threading makes the output depend on the count.
    stream.codec->thread_count = 1;
    return stream.stream;
}

// Returns zero or an FFmpeg error code. Nothing is freed here on failure: openClip passes the code
// to abandonWith, which releases the half-built clip.
int openVideo(const AVCodec* codec, const ClipRequest& request) {
    if (!addStream(codec, clip.video)) return AVERROR(ENOMEM);
    AVCodecContext* c = clip.video.codec;
    c->width = request.width;
    c->height = request.height;
    c->pix_fmt = AV_PIX_FMT_YUV420P;
    c->time_base = AVRational{1, request.framesPerSecond};
    c->framerate = AVRational{request.framesPerSecond, 1};
    c->gop_size = 2 * request.framesPerSecond;  // a key frame every two seconds, for seeking
    // A rendered picture: BT.709 in the video range, as players expect of HD.
    c->color_range = AVCOL_RANGE_MPEG;
    c->colorspace = AVCOL_SPC_BT709;
    c->color_primaries = AVCOL_PRI_BT709;
    c->color_trc = AVCOL_TRC_BT709;
    AVDictionary* options = nullptr;
    if (request.container == ClipContainer::Mp4) {
        av_dict_set(&options, "preset", "fast", 0);
        av_dict_set(&options, "crf", "20", 0);
        av_dict_set(&options, "profile", "high", 0);
        // x264's macroblock tree reads memory it never wrote (the output
        // follows whatever the heap held), so the same clip would not
        // always come out the same.
        av_dict_set(&options, "x264-params", "mbtree=0", 0);
    } else {
        av_dict_set(&options, "crf", "32", 0);
        // With a bit rate of zero, libvpx lets crf alone set the quality; otherwise the rate would
        // act as a limit.
        av_dict_set(&options, "b", "0", 0);
        av_dict_set(&options, "deadline", "good", 0);
        av_dict_set(&options, "cpu-used", "5", 0);
        av_dict_set(&options, "row-mt", "0", 0);
    }
    int result = avcodec_open2(c, codec, &options);
    // avcodec_open2 leaves the options it did not recognise in the dictionary, so it must be freed
    // on success and on failure alike.
    av_dict_free(&options);
    if (result < 0) return result;
    // A wish only: avformat_write_header may replace it, which is why encode rescales every
    // packet.
    clip.video.stream->time_base = c->time_base;
    clip.video.stream->avg_frame_rate = c->framerate;
    result = avcodec_parameters_from_context(clip.video.stream->codecpar, c);
    if (result < 0) return result;
    // Format and size have to be set first, since av_frame_get_buffer works out the planes from
    // them.
    clip.video.frame->format = c->pix_fmt;
    clip.video.frame->width = c->width;
    clip.video.frame->height = c->height;
    result = av_frame_get_buffer(clip.video.frame, 0);
    if (result < 0) return result;
    // 0xAARRGGBB words are FFmpeg's native-endian RGB32.
    clip.scaler = sws_getContext(c->width, c->height, AV_PIX_FMT_RGB32, c->width, c->height, c->pix_fmt,
                                 SWS_BICUBIC | SWS_ACCURATE_RND | SWS_BITEXACT, nullptr, nullptr, nullptr);
    if (!clip.scaler) return AVERROR(ENOMEM);
    // Full-range RGB in (1), video-range BT.709 out (0), matching the tags set on the codec: black
    // 0 becomes luma 16 and white 255 becomes 235. Brightness stays 0; contrast and saturation are
    // 1.0 in 16.16 fixed point.
    sws_setColorspaceDetails(clip.scaler, sws_getCoefficients(SWS_CS_DEFAULT), 1, sws_getCoefficients(SWS_CS_ITU709),
                             0, 0, 1 << 16, 1 << 16);
    return 0;
}

int openSound(const AVCodec* codec, const ClipRequest& request, const ContainerSetup& setup) {
    if (!addStream(codec, clip.sound)) return AVERROR(ENOMEM);
    AVCodecContext* c = clip.sound.codec;
    const enum AVSampleFormat* formats = codec->sample_fmts;
    // The encoder's first listed format is used, and the resampler converts to it. Planar float is
    // the fallback when there is no list.
    c->sample_fmt = formats ? formats[0] : AV_SAMPLE_FMT_FLTP;
    // A game at 44100 Hz keeps that rate in MP4 but is resampled to 48000 Hz for WebM.
    c->sample_rate = setup.soundRate ? setup.soundRate : request.soundRate;
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    int result = av_channel_layout_copy(&c->ch_layout, &stereo);
    if (result < 0) return result;
    c->bit_rate = setup.soundBitRate;
    c->time_base = AVRational{1, c->sample_rate};
    result = avcodec_open2(c, codec, nullptr);
    if (result < 0) return result;
    clip.sound.stream->time_base = c->time_base;
    result = avcodec_parameters_from_context(clip.sound.stream->codecpar, c);
    if (result < 0) return result;
    bool anySize = codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE;
    // Encoders with a fixed frame size must get exactly that many samples. For those that take any
    // size, 1024 is used as a convenient block.
    clip.soundFrameSize = c->frame_size > 0 && !anySize ? c->frame_size : 1024;
    AVFrame* frame = clip.sound.frame;
    frame->format = c->sample_fmt;
    // The buffer is allocated for a full frame; encodeBufferedSound may later lower the count but
    // never needs more room.
    frame->nb_samples = clip.soundFrameSize;
    frame->sample_rate = c->sample_rate;
    result = av_channel_layout_copy(&frame->ch_layout, &c->ch_layout);
    if (result < 0) return result;
    result = av_frame_get_buffer(frame, 0);
    if (result < 0) return result;
    // Needed even when both rates agree, because it also turns the interleaved 16-bit input into
    // the encoder's sample format.
    result = swr_alloc_set_opts2(&clip.resampler, &c->ch_layout, c->sample_fmt, c->sample_rate, &stereo,
                                 AV_SAMPLE_FMT_S16, request.soundRate, 0, nullptr);
    if (result < 0) return result;
    result = swr_init(clip.resampler);
    if (result < 0) return result;
    // Room for four codec frames to start with; av_audio_fifo_write enlarges the fifo when more
    // arrives at once.
    clip.fifo = av_audio_fifo_alloc(c->sample_fmt, 2, 4 * clip.soundFrameSize);
    return clip.fifo ? 0 : AVERROR(ENOMEM);
}

// Encodes whole codec frames from the fifo; at the end also the rest, as a
// short last frame where the codec takes one, else padded with silence.
int encodeBufferedSound(bool atEnd) {
    EncodedStream& s = clip.sound;
    bool shortLast = s.codec->codec->capabilities &
                     (AV_CODEC_CAP_SMALL_LAST_FRAME | AV_CODEC_CAP_VARIABLE_FRAME_SIZE);
    for (;;) {
        int buffered = av_audio_fifo_size(clip.fifo);
        // With frames of 1024 and 2500 samples buffered, two frames go out and 452 samples wait
        // for the next call. At the end those 452 form a last frame, filled up with 572 samples of
        // silence if the codec needs a full one.
        if (buffered == 0 || (buffered < clip.soundFrameSize && !atEnd)) return 0;
        // The encoder may still hold a reference to the previous frame's data. This gives the
        // frame a buffer of its own in that case, so queued sound is not overwritten.
        int result = av_frame_make_writable(s.frame);
        if (result < 0) return result;
        int take = buffered < clip.soundFrameSize ? buffered : clip.soundFrameSize;
        s.frame->nb_samples = clip.soundFrameSize;
        if (take < clip.soundFrameSize)
            av_samples_set_silence(s.frame->data, take, clip.soundFrameSize - take, 2, s.codec->sample_fmt);
        if (av_audio_fifo_read(clip.fifo, reinterpret_cast<void**>(s.frame->data), take) != take) return AVERROR_BUG;
        // Changes nothing for a full frame, where `take` equals the frame size.
        if (shortLast) s.frame->nb_samples = take;
        s.frame->pts = s.nextPts;
        // Advances by the samples sent, padding included, so the timestamps run on without gaps.
        s.nextPts += s.frame->nb_samples;
        result = encode(s, s.frame);
        if (result < 0) return result;
    }
}

// Resamples into the fifo; null input drains what the resampler holds.
int bufferSound(const std::int16_t* samples, int frames) {
    // An upper bound that counts samples still held inside the resampler, so swr_convert below has
    // room for all it can give.
    int room = swr_get_out_samples(clip.resampler, frames);
    if (room < 0) return room;
    if (room == 0) return 0;
    int bytes = av_samples_get_buffer_size(nullptr, 2, room, clip.sound.codec->sample_fmt, 1);
    if (bytes < 0) return bytes;
    // The buffer only grows and is kept between calls. It must reach its size before the plane
    // pointers are taken, as resizing can move it.
    if (clip.converted.size() < static_cast<std::size_t>(bytes)) clip.converted.resize(static_cast<std::size_t>(bytes));
    // Planar formats use both pointers, one for each channel; packed formats use only the first.
    std::uint8_t* planes[2] = {};
    int result = av_samples_fill_arrays(planes, nullptr, clip.converted.data(), 2, room, clip.sound.codec->sample_fmt, 1);
    if (result < 0) return result;
    const std::uint8_t* input[1] = {reinterpret_cast<const std::uint8_t*>(samples)};
    int got = swr_convert(clip.resampler, planes, room, samples ? input : nullptr, samples ? frames : 0);
    if (got < 0) return got;
    if (got > 0 && av_audio_fifo_write(clip.fifo, reinterpret_cast<void**>(planes), got) != got) return AVERROR(ENOMEM);
    return 0;
}

bool openClip(const ClipRequest& request, const char** error) {
    NearestRounding nearest;
    // Starts from an empty state; a file left by an earlier clip stays on disk.
    releaseClip(false);
    if (!request.path || !request.path[0]) return fail(error, "cannot record a clip without a file name");
    // YUV 4:2:0 stores colour at half the width and half the height, so an odd size would leave
    // half a colour sample at the edge.
    if (request.width <= 0 || request.height <= 0 || request.width % 2 || request.height % 2)
        return fail(error, "cannot record %s: the size must be even in both directions, not %dx%d", request.path,
                    request.width, request.height);
    const ContainerSetup& setup = request.container == ClipContainer::WebM ? webmSetup : mp4Setup;
    const char* videoName = request.videoEncoder ? request.videoEncoder : setup.videoEncoder;
    const char* soundName = request.soundEncoder ? request.soundEncoder : setup.soundEncoder;
    // The library's own chatter (x264's statistics) would only cover the
    // progress line; real errors still come through.
    av_log_set_level(AV_LOG_ERROR);
    // Both encoders are looked up before anything is allocated or any file touched, so these
    // failures need no clean-up.
    const AVCodec* videoCodec = avcodec_find_encoder_by_name(videoName);
    if (!videoCodec)
        return fail(error, "cannot record %s: this system's FFmpeg has no %s encoder (%s)", request.path,
                    setup.videoName, videoName);
    const AVCodec* soundCodec = avcodec_find_encoder_by_name(soundName);
    if (!soundCodec)
        return fail(error, "cannot record %s: this system's FFmpeg has no %s encoder (%s)", request.path,
                    setup.soundName, soundName);

    clip.path = request.path;
    clip.width = request.width;
    clip.height = request.height;
    int result = avformat_alloc_output_context2(&clip.format, nullptr, setup.muxer, request.path);
    if (result < 0 || !clip.format) return abandonWith(error, "cannot record " + clip.path, result);
    // No date, no random identifiers: the same show gives the same file.
    clip.format->flags |= AVFMT_FLAG_BITEXACT;
    clip.packet = av_packet_alloc();
    if (!clip.packet) return abandonWith(error, "cannot record " + clip.path, AVERROR(ENOMEM));
    result = openVideo(videoCodec, request);
    if (result < 0) return abandonWith(error, "cannot record " + clip.path + ": the " + setup.videoName + " encoder does not start", result);
    result = openSound(soundCodec, request, setup);
    if (result < 0) return abandonWith(error, "cannot record " + clip.path + ": the " + setup.soundName + " encoder does not start", result);
    // Opening for writing truncates an existing file, so this waits until both encoders have
    // started.
    result = avio_open(&clip.format->pb, request.path, AVIO_FLAG_WRITE);
    if (result < 0) return abandonWith(error, "cannot write " + clip.path, result);
    clip.fileCreated = true;
    AVDictionary* muxing = nullptr;
    // The index at the front, so a browser starts playing before the end arrives.
    if (request.container == ClipContainer::Mp4) av_dict_set(&muxing, "movflags", "+faststart", 0);
    // Must come after both streams are fully described and before the first packet is written.
    result = avformat_write_header(clip.format, &muxing);
    av_dict_free(&muxing);
    if (result < 0) return abandonWith(error, "cannot write " + clip.path, result);
    clip.open = true;
    return true;
}

bool writeFrame(const std::uint32_t* pixels, const char** error) {
    if (!clip.open) return fail(error, "cannot record: no clip is open");
    NearestRounding nearest;
    AVFrame* frame = clip.video.frame;
    // The encoder may keep earlier pictures for reference or lookahead; drawing into a buffer it
    // still holds would change them.
    int result = av_frame_make_writable(frame);
    if (result >= 0) {
        const std::uint8_t* source[1] = {reinterpret_cast<const std::uint8_t*>(pixels)};
        // Rows are packed without padding, four bytes a pixel: 1920 pixels make 7680 bytes.
        const int stride[1] = {4 * clip.width};
        sws_scale(clip.scaler, source, stride, 0, clip.height, frame->data, frame->linesize);
        // One step is one picture, so at 60 frames a second picture 90 is shown at 1.5 seconds.
        frame->pts = clip.video.nextPts++;
        result = encode(clip.video, frame);
    }
    // Any error ends the recording: the partial file is deleted, and later writes report that no
    // clip is open.
    if (result < 0) return abandonWith(error, "cannot write " + clip.path, result);
    return true;
}

bool writeSound(const std::int16_t* samples, int frames, const char** error) {
    if (!clip.open) return fail(error, "cannot record: no clip is open");
    if (frames <= 0) return true;
    NearestRounding nearest;
    int result = bufferSound(samples, frames);
    if (result >= 0) result = encodeBufferedSound(false);
    if (result < 0) return abandonWith(error, "cannot write " + clip.path, result);
    return true;
}

bool finishClip(const char** error) {
    if (!clip.open) return fail(error, "cannot record: no clip is open");
    NearestRounding nearest;
    // The order matters: the resampler's remainder goes into the fifo, the fifo into the encoder,
    // then both encoders are emptied, and only then can the trailer be written. Swapping steps
    // would lose the end of the clip.
    int result = bufferSound(nullptr, 0);
    if (result >= 0) result = encodeBufferedSound(true);
    if (result >= 0) result = encode(clip.sound, nullptr);
    if (result >= 0) result = encode(clip.video, nullptr);
    if (result >= 0) result = av_write_trailer(clip.format);
    // Output is buffered, and a failed write is remembered here even if the calls above returned
    // success.
    if (result >= 0 && clip.format->pb->error < 0) result = clip.format->pb->error;
    // Closing also clears the pointer, so releaseClip will not close the output a second time.
    if (result >= 0) result = avio_closep(&clip.format->pb);
    if (result < 0) return abandonWith(error, "cannot write " + clip.path, result);
    releaseClip(false);
    return true;
}

void abandonClip() {
    NearestRounding nearest;
    releaseClip(true);
}

// The entries are positional and must keep the order of the fields in ClipModule.
const ClipModule module{openClip, writeFrame, writeSound, finishClip, abandonClip};

}  // namespace

// C linkage keeps the name unmangled, and default visibility exports it, so the loader can find it
// by the text in KELVANTO_CLIP_MODULE_ENTRY.
extern "C" __attribute__((visibility("default"))) const ClipModule* kelvantoClipModule() { return &module; }
