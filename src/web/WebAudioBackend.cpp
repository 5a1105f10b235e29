/*
 * Each channel is tracked twice: voices_ holds what the game asked for, including a start still
 * delayed, and the page holds the voice that sounds. Play empties the channel, makes sure the clip
 * is loaded, then calls StartNow at once or from a timer. Decoding is asynchronous, so a voice can
 * exist on the page before it has a source. A sound that ends by itself leaves its entry in
 * voices_, which is why IsPlaying asks the page.
 */
#include "web/WebAudioBackend.h"

#include <emscripten.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/AudioWavHeader.h"
#include "engine/Engine.h"
#include "engine/Log.h"

// The page's side: Module.snackAudio holds the context, the decoded clips by file and the
// voices by channel. Nothing here calls into the game.
EM_JS(void, snack_audio_open, (), {
  const Context = globalThis.AudioContext || globalThis.webkitAudioContext;
  const audio = Module.snackAudio = { context: null, touched: false, clips: new Map(), voices: new Map(), started: 0,
                                      dropped: 0 };
  if (!Context) return;
  audio.context = new Context();
  // Browsers start the context only from a player's gesture: every tap tries until it runs.
  const unlock = () => {
    audio.touched = true;
    if (audio.context.state === "running") {
      // A listener is removed only if the function and the capture flag match those it was added
      // with. After a successful resume, unlock runs once more and gets here.
      for (const kind of ["pointerdown", "touchend", "mousedown", "keydown"]) removeEventListener(kind, unlock, true);
      return;
    }
    audio.context.resume().then(unlock, () => {});
  };
  audio.unlock = unlock;
  for (const kind of ["pointerdown", "touchend", "mousedown", "keydown"]) addEventListener(kind, unlock, true);
});

// With snackAudio null, the other page functions do nothing, so a late call after closing is
// harmless. Without a context no listener was added and the removal has no effect.
EM_JS(void, snack_audio_close, (), {
  const audio = Module.snackAudio;
  if (!audio) return;
  for (const kind of ["pointerdown", "touchend", "mousedown", "keydown"]) removeEventListener(kind, audio.unlock, true);
  if (audio.context) audio.context.close();
  Module.snackAudio = null;
});

// The clip is registered before it is decoded, so a play in the meantime finds it and queues its
// start in waiting. The bytes have to be a copy: decodeAudioData detaches the buffer it is given,
// which cannot be done to the program's own memory.
EM_JS(void, snack_audio_load, (const char* file, const unsigned char* bytes, int length), {
  const audio = Module.snackAudio;
  if (!audio || !audio.context) return;
  const name = UTF8ToString(file);
  const clip = { buffer: null, waiting: [] };
  audio.clips.set(name, clip);
  audio.context.decodeAudioData(HEAPU8.slice(bytes, bytes + length).buffer).then((buffer) => {
    clip.buffer = buffer;
    for (const start of clip.waiting.splice(0)) start();
  }, (error) => { console.warn("audio: cannot decode " + name + ": " + error); audio.clips.delete(name); });
});

// The old voice is marked ended before it is dropped, so a start it still has queued on a decoding
// clip does nothing. Its onended event arrives later, when the channel may already hold the new
// voice; the identity check there keeps it from deleting that one. A looping source started on a
// suspended context begins to sound when the context runs.
EM_JS(void, snack_audio_play, (double channel, const char* file, int loop, float volume), {
  const audio = Module.snackAudio;
  if (!audio || !audio.context) return;
  const old = audio.voices.get(channel);
  if (old) { old.ended = true; if (old.source) old.source.stop(); audio.voices.delete(channel); }
  const clip = audio.clips.get(UTF8ToString(file));
  // Before the first tap a one-shot sound would wait and then sound with all the others; from
  // the tap on (the context resuming) it starts as soon as the context runs.
  if (!clip || (!loop && !audio.touched && audio.context.state !== "running")) { audio.dropped++; return; }
  const voice = { source: null, gain: audio.context.createGain(), ended: false };
  voice.gain.gain.value = volume;
  voice.gain.connect(audio.context.destination);
  audio.voices.set(channel, voice);
  const start = () => {
    if (voice.ended) return;
    const source = audio.context.createBufferSource();
    source.buffer = clip.buffer;
    source.loop = !!loop;
    source.connect(voice.gain);
    source.onended = () => {
      voice.ended = true;
      voice.gain.disconnect();
      if (audio.voices.get(channel) === voice) audio.voices.delete(channel);
    };
    voice.source = source;
    source.start();
    audio.started++;
  };
  if (clip.buffer) start(); else clip.waiting.push(start);
});

// Marking the voice as ended also cancels a start that waits for decoding, when there is no source
// to stop yet.
EM_JS(void, snack_audio_stop, (double channel), {
  const audio = Module.snackAudio;
  const voice = audio && audio.voices.get(channel);
  if (!voice) return;
  voice.ended = true;
  if (voice.source) voice.source.stop();
  audio.voices.delete(channel);
});

// The gain exists from the moment the voice does, so a change made while the clip is decoding
// holds when it starts.
EM_JS(void, snack_audio_volume, (double channel, float volume), {
  const audio = Module.snackAudio;
  const voice = audio && audio.voices.get(channel);
  if (voice) voice.gain.gain.value = volume;
});

// A voice waiting for its clip or for the context to run counts as playing.
EM_JS(int, snack_audio_playing, (double channel), {
  const audio = Module.snackAudio;
  const voice = audio && audio.voices.get(channel);
  return voice && !voice.ended ? 1 : 0;
});

// The text is the state, the starts and the drops, such as "running 12 3". It is allocated on the
// program's heap and the caller has to free it.
EM_JS(char*, snack_audio_describe, (), {
  const audio = Module.snackAudio;
  const text = !audio ? "none 0 0"
                      : (audio.context ? audio.context.state : "none") + " " + audio.started + " " + audio.dropped;
  const size = lengthBytesUTF8(text) + 1;
  const out = _malloc(size);
  stringToUTF8(text, out, size);
  return out;
});

namespace web {

namespace {

// Channels are numbers far below 2^53, so they pass to the page as doubles unchanged.
double PageChannel(engine::AudioChannel channel) { return static_cast<double>(channel); }

}  // namespace

WebAudioBackend::WebAudioBackend() { snack_audio_open(); }

WebAudioBackend::~WebAudioBackend() {
  // The timers' callbacks hold this object, so they are cancelled before it goes away.
  for (auto& [channel, voice] : voices_) voice.pendingStart.Dispose();
  snack_audio_close();
}

std::optional<double> WebAudioBackend::LoadClip(const std::filesystem::path& file) {
  const std::string key = file.string();
  // A known file returns its length without being read or sent to the page again.
  if (auto it = clips_.find(key); it != clips_.end()) return it->second;
  auto header = engine::AudioWavHeader::ReadFile(file);
  if (!header) {
    // Not kept: the file may be readable on a later try.
    engine::Log::Warning("audio: cannot read " + key + " as a sound");
    return std::nullopt;
  }
  // The page gets the whole file, header included, because decodeAudioData expects a complete
  // audio file and not bare samples.
  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  snack_audio_load(key.c_str(), reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
  // The length comes from the header, so it is known at once while the page still decodes.
  return clips_[key] = header->Seconds();
}

void WebAudioBackend::StartNow(engine::AudioChannel channel, const Voice& voice) {
  // The volume is limited here and not in the voice: a stored 1.5 plays as 1.
  snack_audio_play(PageChannel(channel), voice.file.c_str(), voice.loop ? 1 : 0, std::clamp(voice.volume, 0.0f, 1.0f));
}

void WebAudioBackend::Play(engine::AudioChannel channel, const std::filesystem::path& file, bool loop, float volume,
                           double delay) {
  // The channel is emptied first, so it falls silent even when the new file cannot be read.
  Stop(channel);
  if (!LoadClip(file)) return;
  Voice& voice = voices_[channel];
  voice.file = file.string();
  voice.loop = loop;
  voice.volume = volume;
  engine::Engine* engine = engine::Engine::TryCurrent();
  // Without an engine there are no timers, and the sound starts at once whatever the delay.
  if (delay > 0 && engine) {
    voice.waiting = true;
    // The callback looks the channel up again instead of keeping the reference, since Stop erases
    // the entry.
    voice.pendingStart = engine->timers().Timer(delay, [this, channel] {
      auto it = voices_.find(channel);
      if (it == voices_.end() || !it->second.waiting) return;
      it->second.waiting = false;
      StartNow(channel, it->second);
    });
    return;
  }
  StartNow(channel, voice);
}

void WebAudioBackend::Stop(engine::AudioChannel channel) {
  auto it = voices_.find(channel);
  if (it == voices_.end()) return;
  // The delayed start is cancelled before the entry goes, so it cannot start a later sound on this
  // channel early.
  it->second.pendingStart.Dispose();
  snack_audio_stop(PageChannel(channel));
  // A stopped channel holds nothing, so sources that come and go leave no entries behind.
  voices_.erase(it);
}

void WebAudioBackend::SetVolume(engine::AudioChannel channel, float volume) {
  auto it = voices_.find(channel);
  if (it == voices_.end()) return;
  // The volume is kept as well as passed on: during a delay the page has no voice to change, and
  // StartNow reads the stored value when the timer fires.
  it->second.volume = volume;
  snack_audio_volume(PageChannel(channel), std::clamp(volume, 0.0f, 1.0f));
}

bool WebAudioBackend::IsPlaying(engine::AudioChannel channel) const {
  auto it = voices_.find(channel);
  if (it == voices_.end()) return false;
  // A delayed start counts as playing although the page knows nothing of it yet.
  return it->second.waiting || snack_audio_playing(PageChannel(channel)) != 0;
}

std::string WebAudioBackend::Describe() {
  char* text = snack_audio_describe();
  std::string out(text);
  // The page's function allocated the text with malloc, so it is freed here once copied.
  free(text);
  return out;
}

}  // namespace web
