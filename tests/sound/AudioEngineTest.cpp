// The engine's audio layer: WAV lengths, the recording backend's simulated playback on the
// game clock, and the audio-source component.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

#include "engine/AudioSource.h"
#include "engine/AudioWavHeader.h"
#include "engine/NullAudioBackend.h"
#include "engine/TemplateLoader.h"
#include "sound/SoundFixture.h"

namespace soundtest {
namespace {

using engine::AudioWavHeader;
using Kind = engine::RecordingAudioBackend::CallKind;

// Writes the low `bytes` bytes of v, least significant first, as RIFF stores its integers.
// Le(22050, 4) turns 0x5622 into 22 56 00 00.
std::string Le(uint32_t v, int bytes) {
  std::string s;
  for (int i = 0; i < bytes; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  return s;
}
// The declared size and the bytes really present are separate arguments, so a case can build a
// chunk whose header lies about its payload. An odd payload gets one zero pad byte that the
// declared size leaves out: Chunk("LIST", 3, 3) takes 4 + 4 + 3 + 1 = 12 bytes, and a reader that
// skips only 3 payload bytes would look for the next chunk one byte early.
std::string Chunk(const std::string& id, uint32_t declared, size_t present) {
  return id + Le(declared, 4) + std::string(present, '\x01') + (present % 2 ? std::string(1, '\0') : "");
}
std::string Fmt(uint16_t channels, uint32_t rate, uint16_t bits, uint32_t size = 16) {
  // The fields add up to 16 bytes: format tag 1 (PCM), channels, sample rate, bytes per second,
  // bytes per frame and bits per sample. Mono 16-bit at 22050 Hz gives 44100 bytes per second.
  std::string body = Le(1, 2) + Le(channels, 2) + Le(rate, 4) + Le(rate * channels * bits / 8, 4) +
                     Le(channels * bits / 8, 2) + Le(bits, 2);
  // A size of 18 appends two zero bytes, while 14 cuts off the bits-per-sample field. The declared
  // size follows the body in both cases, so the chunk stays consistent with itself.
  body.resize(size, '\0');
  return "fmt " + Le(size, 4) + body;
}
// The RIFF size counts the "WAVE" tag and the chunks, but not the eight bytes of "RIFF" and the
// size field itself.
std::string Riff(const std::string& chunks) { return "RIFF" + Le(static_cast<uint32_t>(4 + chunks.size()), 4) + "WAVE" + chunks; }

struct WavCase {
  const char* name;
  std::string bytes;
  // Empty means that Read must refuse the bytes. This differs from 0.0, which is a valid file with
  // no samples.
  std::optional<double> seconds;
};

TEST(AudioWavHeaderTest, LengthFromHeadersAndMalformedFiles) {
  // The expected length is data bytes divided by rate * channels * bytes per sample: 8000 / (8000
  // * 2 * 1) = 0.5 for the stereo case. When data claims 1000000 bytes but holds 22050, the bytes
  // present count, giving 22050 / 44100 = 0.5. The size 0xFFFFFFF0 is close enough to the 32-bit
  // limit that adding it to an offset in 32 bits would wrap round.
  const WavCase cases[] = {
      {"mono 16-bit", Riff(Fmt(1, 22050, 16) + Chunk("data", 44100, 44100)), 1.0},
      {"stereo 8-bit after an odd-sized chunk", Riff(Chunk("LIST", 3, 3) + Fmt(2, 8000, 8) + Chunk("data", 8000, 8000)), 0.5},
      {"longer fmt chunk", Riff(Fmt(1, 22050, 16, 18) + Chunk("data", 22050, 22050)), 0.5},
      {"data claims more than the file holds", Riff(Fmt(1, 22050, 16) + Chunk("data", 1000000, 22050)), 0.5},
      {"empty data", Riff(Fmt(1, 22050, 16) + Chunk("data", 0, 0)), 0.0},
      {"data before fmt", Riff(Chunk("data", 100, 100) + Fmt(1, 22050, 16)), std::nullopt},
      {"no data chunk", Riff(Fmt(1, 22050, 16)), std::nullopt},
      {"zero sample rate", Riff(Fmt(1, 0, 16) + Chunk("data", 100, 100)), std::nullopt},
      {"zero channels", Riff(Fmt(0, 22050, 16) + Chunk("data", 100, 100)), std::nullopt},
      {"12-bit samples", Riff(Fmt(1, 22050, 12) + Chunk("data", 100, 100)), std::nullopt},
      {"short fmt chunk", Riff(Fmt(1, 22050, 16, 14) + Chunk("data", 100, 100)), std::nullopt},
      {"chunk larger than the file", Riff(Chunk("LIST", 0xFFFFFFF0u, 10) + Fmt(1, 22050, 16)), std::nullopt},
      {"not a RIFF file", "RIFX" + Riff(Fmt(1, 22050, 16)).substr(4), std::nullopt},
      {"truncated header", Riff(Fmt(1, 22050, 16)).substr(0, 20), std::nullopt},
      {"empty", "", std::nullopt},
  };
  for (const auto& c : cases) {
    std::istringstream in(c.bytes);
    auto header = AudioWavHeader::Read(in);
    // Must be fatal: once both sides agree, a header that was read guarantees that c.seconds holds
    // a value to dereference below.
    ASSERT_EQ(header.has_value(), c.seconds.has_value()) << c.name;
    if (header) {
      EXPECT_DOUBLE_EQ(header->Seconds(), *c.seconds) << c.name;
    }
  }
}

TEST(AudioWavHeaderTest, ShippedClipsHaveTheirLengths) {
  // Music loops of 8-12 s, effects under half a second.
  const std::pair<const char*, std::pair<double, double>> clips[] = {
      {"Audio/bgbgm", {8, 12}}, {"Audio/promotion", {8, 12}}, {"Audio/click", {0.01, 0.5}},
      {"Audio/reward", {0.01, 0.5}}, {"Audio/clickpromotion", {0.01, 0.5}}};
  for (auto& [path, range] : clips) {
    auto clip = engine::AudioClip::Find(path);
    ASSERT_TRUE(clip) << path;
    auto header = AudioWavHeader::ReadFile(clip->file);
    ASSERT_TRUE(header) << path;
    EXPECT_EQ(header->sampleRate, 22050u) << path;
    EXPECT_EQ(header->channels, 1) << path;
    EXPECT_EQ(header->bitsPerSample, 16) << path;
    EXPECT_GE(header->Seconds(), range.first) << path;
    EXPECT_LT(header->Seconds(), range.second) << path;
  }
}

using RecordingBackendTest = SoundTest;

TEST_F(RecordingBackendTest, DelayedSoundPlaysForItsClipLengthOnTheGameClock) {
  const auto file = WriteClip("Audio/half", 0.5);
  // With a delay of 0.25 s and a clip of 0.5 s the sound ends at 0.75 s, so the checks at 0.7 s
  // and 0.8 s fall on either side of the end.
  audio->Play(7, file, false, 0.5f, 0.25);
  EXPECT_TRUE(audio->IsPlaying(7)) << "waiting for its delay counts as playing";
  game->RunFor(0.7);
  EXPECT_TRUE(audio->IsPlaying(7));
  game->RunFor(0.1);
  EXPECT_FALSE(audio->IsPlaying(7));
  // The channel's record outlives its sound, so the start time can still be read after playback
  // has finished.
  ASSERT_NE(audio->Channel(7), nullptr);
  EXPECT_DOUBLE_EQ(audio->Channel(7)->startsAt, 0.25);
}

TEST_F(RecordingBackendTest, LoopPlaysUntilStoppedAndUnreadableClipsNeverPlay) {
  const auto file = WriteClip("Audio/half", 0.5);
  audio->Play(1, file, true, 1.0f, 0);
  audio->Play(2, folder / "missing.wav", false, 1.0f, 0);
  // Registers a length for a path where the test writes no file. Channel 3 therefore plays for 0.3
  // s, while channel 2, with neither a file nor a registered length, never counts as playing.
  audio->SetClipLength(folder / "made-up.ogg", 0.3);
  audio->Play(3, folder / "made-up.ogg", false, 1.0f, 0);
  EXPECT_FALSE(audio->IsPlaying(2));
  EXPECT_TRUE(audio->IsPlaying(3));
  // Two seconds is four times the looping clip's length and well past the 0.3 s of channel 3.
  game->RunFor(2);
  EXPECT_TRUE(audio->IsPlaying(1));
  EXPECT_FALSE(audio->IsPlaying(3));
  audio->Stop(1);
  EXPECT_FALSE(audio->IsPlaying(1));
  EXPECT_FALSE(audio->IsPlaying(99)) << "a channel that never played";
}

TEST_F(RecordingBackendTest, BoundedLogKeepsTheNewestCallsAndCountsAll) {
  // Keeps at most two calls. After four calls only the 0.3 volume change and the Stop remain, yet
  // CallCount still includes the two volume changes that were dropped.
  engine::RecordingAudioBackend bounded(2);
  bounded.SetVolume(1, 0.1f);
  bounded.SetVolume(1, 0.2f);
  bounded.SetVolume(1, 0.3f);
  bounded.Stop(1);
  ASSERT_EQ(bounded.Calls().size(), 2u);
  EXPECT_FLOAT_EQ(bounded.Calls().front().volume, 0.3f);
  EXPECT_EQ(bounded.Calls().back().kind, Kind::Stop);
  EXPECT_EQ(bounded.CallCount(Kind::SetVolume), 3u);
}

using AudioSourceTest = SoundTest;

TEST_F(AudioSourceTest, CopiesHaveTheirOwnChannelAndDestroyStopsTheSound) {
  engine::Node* node = game->scene().CreateRoot("Player");
  auto* source = node->AddComponent<engine::AudioSource>();
  source->clip = engine::AudioClip::Find("Audio/bgbgm");
  source->loop = true;
  source->Play();
  ASSERT_TRUE(source->isPlaying());

  engine::Node* copy = game->scene().AddRoot(node->Clone());
  auto* copied = copy->GetComponent<engine::AudioSource>();
  EXPECT_NE(copied->channel(), source->channel());
  EXPECT_EQ(copied->clip, source->clip);
  EXPECT_FALSE(copied->isPlaying()) << "a copy does not inherit the sound";

  // Copied out first, because the source belongs to the node being destroyed and must not be read
  // afterwards.
  const auto channel = source->channel();
  game->scene().Destroy(node);
  game->Step();
  EXPECT_FALSE(audio->IsPlaying(channel));
  EXPECT_EQ(audio->Calls().back().kind, Kind::Stop);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenTheSourceFirstRuns) {
  engine::Node* node = game->scene().CreateRoot("Jingle");
  // Deactivated before the component is added, so the source has no chance to run while active.
  // The test never sets playOnAwake or calls Play, so it also relies on playOnAwake being on by
  // default.
  node->SetActive(false);
  auto* source = node->AddComponent<engine::AudioSource>();
  source->clip = engine::AudioClip::Find("Audio/reward");
  game->Step();
  EXPECT_FALSE(source->isPlaying()) << "inactive: not run yet";
  node->SetActive(true);
  game->Step();
  EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioSourceTest, VolumeIsClampedAndPlayWithoutClipDoesNothing) {
  auto* source = game->scene().CreateRoot("S")->AddComponent<engine::AudioSource>();
  // NaN compares false with everything, so a clamp made of plain less-than and greater-than tests
  // could let it through; it has to come out as silence.
  const std::pair<float, float> cases[] = {
      {0.4f, 0.4f}, {1.5f, 1.0f}, {-0.2f, 0.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
  for (auto [in, out] : cases) {
    source->SetVolume(in);
    EXPECT_FLOAT_EQ(source->volume(), out) << in;
  }
  source->Play();
  // Checks the backend's call count rather than isPlaying, which shows that the request without a
  // clip never reached the backend.
  EXPECT_EQ(audio->CallCount(Kind::Play), 0u);
}

TEST_F(AudioSourceTest, TemplateFieldsAndTheSilentBackend) {
  auto root = engine::TemplateLoader::FromText(
      R"({"name": "Music", "components": [{"type": "AudioSource", "clip": "Audio/click", "loop": true,
          "volume": 0.5, "playOnAwake": false}]})",
      "test");
  ASSERT_TRUE(root);
  auto* source = root->GetComponent<engine::AudioSource>();
  ASSERT_NE(source, nullptr);
  ASSERT_TRUE(source->clip);
  EXPECT_EQ(source->clip->resourcePath, "Audio/click");
  EXPECT_TRUE(source->loop);
  EXPECT_FALSE(source->playOnAwake);
  EXPECT_FLOAT_EQ(source->volume(), 0.5f);

  // Installing null puts the silent backend in place and returns it. The source was created before
  // the switch, so the Play below also shows that it uses the backend installed at that moment;
  // even a looping source with a valid clip then reports that it is not playing.
  engine::AudioBackend* silent = engine::AudioBackend::Install(nullptr);
  EXPECT_NE(dynamic_cast<engine::NullAudioBackend*>(silent), nullptr);
  source->Play();
  EXPECT_FALSE(source->isPlaying());
}

}  // namespace
}  // namespace soundtest
