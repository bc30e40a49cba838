// MP3 files of legacy music: the first byte says whether the file plays with repeat, the rest is the file. The
// decoder reads the whole file and reads again from its start; then the media-command interpreter opens the file,
// plays it, refills its buffers, sets its volume, stops it, seeks it back and closes it.
#include <string>
#include <vector>

#include "audio/media_commands.h"
#include "audio/media_player.h"
#include "audio/mp3_decoder.h"
#include "fuzz_support.h"
#include "null_audio.h"

namespace {

void DecodeWhole(const std::string& path) {
    Mp3Decoder decoder;
    if (!decoder.Open(path.c_str())) return;
    std::vector<int16_t> pcm(static_cast<size_t>(kMediaPlayerBufferFrames) * 2);
    while (decoder.Read(pcm.data(), kMediaPlayerBufferFrames) > 0) {
    }
    if (decoder.Rewind()) decoder.Read(pcm.data(), kMediaPlayerBufferFrames);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    if (size == 0 || !fuzz::NullAudio()) return 0;
    fuzz::Prepare();
    const std::string path = fuzz::Sandbox().GameFolder() + "music.mp3";
    fuzz::PutFile(path, bytes + 1, size - 1);
    DecodeWhole(path);
    const bool repeat = (bytes[0] & 1) != 0;
    char reply[32];
    Media_SendString(("open \"" + path + "\" type mpegvideo alias MediaFile1").c_str(), nullptr, 0);
    Media_SendString(repeat ? "play MediaFile1 repeat" : "play MediaFile1", nullptr, 0);
    for (int i = 0; i < 4; ++i) Media_Update();
    Media_SendString("setaudio MediaFile1 volume to 500", nullptr, 0);
    Media_SendString("status MediaFile1 mode", reply, sizeof reply);
    Media_SendString("stop MediaFile1", nullptr, 0);
    Media_SendString("seek MediaFile1 to start", nullptr, 0);
    Media_SendString("close MediaFile1", nullptr, 0);
    Media_Reset();
    return 0;
}
