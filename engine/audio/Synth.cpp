// The synthesiser and its score format.
//
// A score is plain text, one statement per line. A '#' at the start of a line
// or after a space starts a comment ('#' right after a letter is a sharp).
//
//   tempo 80                  beats per minute (20 to 400; default 120)
//   peak 0.4                  level of the loudest sample, as a fraction of full
//                             scale (0.01 to 1; default 0.5): the render is scaled
//                             to it, so a clip can never clip
//   loop 64                   the clip is a seamless loop this many beats long;
//                             sound ringing past the end (releases, echoes) wraps
//                             round to the start. Without it the clip ends when
//                             the last note (and its echo) has died away
//   echo 0.75 0.35 0.25       ping-pong echo: delay in beats, feedback (0 to 0.9),
//                             level of the echoes (0 to 1)
//   voice NAME key=value ...  an instrument; keys (all optional):
//       wave=sine|triangle|square|saw|noise   oscillator (sine)
//       attack=S decay=S sustain=L release=S  envelope: seconds, and the level
//                                             held after the decay, 0 to 1
//                                             (0.005 0.1 0.7 0.1)
//       gain=G            level of the voice, 0 to 1 (0.5)
//       pan=P             -1 left to 1 right (0)
//       partials=1,0.5    levels of harmonics 1, 2, ... (sine only; 1)
//       detune=C          a second oscillator C cents sharp, mixed in equally (0)
//       glide=N           the pitch slides N semitones over each note (0)
//       lowpass=HZ        one-pole low-pass filter cut-off (0: none)
//       vibrato=C,HZ      vibrato depth in cents and rate (none)
//       octave=N          transposes every note of the voice by N octaves (0)
//   NAME: NOTE NOTE ...       notes for a voice, appended after the notes it
//                             already has; every voice runs on its own from beat 0
//
// A note is PITCH:BEATS, optionally followed by @VELOCITY (0 to 1, default 1):
// C4:1, F#3:0.5, Bb5:2@0.6. A chord joins pitches with '+': C3+E3+G3:4. A rest
// is r:BEATS. '|' marks a bar and is ignored. A note sounds for its beats and
// then fades over its voice's release. Middle C is C4; A4 is 440 Hz.
#include "engine/audio/Synth.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cmath>
#include <fstream>
#include <future>
#include <map>
#include <mutex>
#include <sstream>
#include <vector>

#include "engine/audio/ClipFile.h"

namespace engine {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kMaxSeconds = 180.0;
constexpr size_t kControl = 16;  // samples per step of pitch and envelope
constexpr size_t kSinkBlock = 4096;

enum class Wave { Sine, Triangle, Square, Saw, Noise };

struct Voice {
    std::string name;
    Wave wave = Wave::Sine;
    double attack = 0.005, decay = 0.1, sustain = 0.7, release = 0.1;
    double gain = 0.5, pan = 0;
    std::vector<double> partials{1.0};
    double detune = 0, glide = 0, lowpass = 0;
    double vibratoCents = 0, vibratoRate = 0;
    int octave = 0;
    double cursor = 0;  // beats written so far
};

struct NoteEvent {
    size_t voice;
    double startBeat, beats;
    std::vector<int> midi;
    double velocity;
};

struct Score {
    double tempo = 120, peak = 0.5, loopBeats = 0;
    double echoDelay = 0, echoFeedback = 0, echoWet = 0;
    std::vector<Voice> voices;
    std::vector<NoteEvent> notes;
};

class Parser {
  public:
    Parser(std::string_view text, const std::string& source) : _text(text), _source(source) {}

    Score Parse() {
        std::string line;
        std::istringstream in{std::string(_text)};
        while (std::getline(in, line)) {
            ++_line;
            auto words = Split(StripComment(line));
            if (!words.empty()) Statement(words);
        }
        if (_score.notes.empty()) Fail("the score has no notes", false);
        if (_score.loopBeats > 0)
            for (auto& v : _score.voices)
                if (v.cursor > _score.loopBeats + 1e-9)
                    Fail("voice '" + v.name + "' runs " + Num(v.cursor) + " beats, past the loop of " +
                             Num(_score.loopBeats),
                         false);
        return std::move(_score);
    }

  private:
    [[noreturn]] void Fail(const std::string& message, bool withLine = true) const {
        throw SynthError(_source + (withLine ? ":" + std::to_string(_line) : std::string()) + ": " + message);
    }

    static std::string Num(double v) {
        std::ostringstream s;
        s << v;
        return s.str();
    }

    static std::string StripComment(const std::string& line) {
        for (size_t i = 0; i < line.size(); ++i)
            if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t'))
                return line.substr(0, i);
        return line;
    }

    static std::vector<std::string> Split(const std::string& s) {
        std::vector<std::string> out;
        std::istringstream in(s);
        std::string w;
        while (in >> w) out.push_back(w);
        return out;
    }

    double Number(std::string_view text, const std::string& what, double lo, double hi) const {
        double v = 0;
        const char* end = text.data() + text.size();
        auto [p, ec] = std::from_chars(text.data(), end, v);
        if (ec != std::errc() || p != end || text.empty())
            Fail(what + ": '" + std::string(text) + "' is not a number");
        if (!(v >= lo && v <= hi)) Fail(what + " must be between " + Num(lo) + " and " + Num(hi));
        return v;
    }

    void Expect(const std::vector<std::string>& w, size_t count) const {
        if (w.size() != count)
            Fail("'" + w[0] + "' takes " + std::to_string(count - 1) + " value" + (count == 2 ? "" : "s"));
    }

    void Statement(const std::vector<std::string>& w) {
        const std::string& head = w[0];
        if (head == "tempo") {
            Expect(w, 2);
            _score.tempo = Number(w[1], "tempo", 20, 400);
        } else if (head == "peak") {
            Expect(w, 2);
            _score.peak = Number(w[1], "peak", 0.01, 1);
        } else if (head == "loop") {
            Expect(w, 2);
            _score.loopBeats = Number(w[1], "loop length", 0.25, 4000);
        } else if (head == "echo") {
            Expect(w, 4);
            _score.echoDelay = Number(w[1], "echo delay", 0.01, 16);
            _score.echoFeedback = Number(w[2], "echo feedback", 0, 0.9);
            _score.echoWet = Number(w[3], "echo level", 0, 1);
        } else if (head == "voice") {
            VoiceStatement(w);
        } else if (head.size() > 1 && head.back() == ':') {
            NotesStatement(head.substr(0, head.size() - 1), w);
        } else {
            Fail("unknown statement '" + head + "'");
        }
    }

    void VoiceStatement(const std::vector<std::string>& w) {
        if (w.size() < 2) Fail("a voice needs a name");
        Voice v;
        v.name = w[1];
        for (auto& existing : _score.voices)
            if (existing.name == v.name) Fail("voice '" + v.name + "' is defined twice");
        for (size_t i = 2; i < w.size(); ++i) {
            auto eq = w[i].find('=');
            if (eq == std::string::npos || eq == 0) Fail("expected key=value, found '" + w[i] + "'");
            std::string key = w[i].substr(0, eq);
            std::string value = w[i].substr(eq + 1);
            if (key == "wave") {
                static const std::map<std::string, Wave> waves{{"sine", Wave::Sine},
                                                               {"triangle", Wave::Triangle},
                                                               {"square", Wave::Square},
                                                               {"saw", Wave::Saw},
                                                               {"noise", Wave::Noise}};
                auto it = waves.find(value);
                if (it == waves.end()) Fail("unknown wave '" + value + "'");
                v.wave = it->second;
            } else if (key == "attack") {
                v.attack = Number(value, "attack", 0, 10);
            } else if (key == "decay") {
                v.decay = Number(value, "decay", 0, 30);
            } else if (key == "sustain") {
                v.sustain = Number(value, "sustain", 0, 1);
            } else if (key == "release") {
                v.release = Number(value, "release", 0, 10);
            } else if (key == "gain") {
                v.gain = Number(value, "gain", 0, 1);
            } else if (key == "pan") {
                v.pan = Number(value, "pan", -1, 1);
            } else if (key == "partials") {
                v.partials.clear();
                std::string part;
                std::istringstream in(value);
                while (std::getline(in, part, ',')) v.partials.push_back(Number(part, "partial", 0, 1));
                if (v.partials.empty() || v.partials.size() > 16) Fail("partials takes 1 to 16 levels");
            } else if (key == "detune") {
                v.detune = Number(value, "detune", -100, 100);
            } else if (key == "glide") {
                v.glide = Number(value, "glide", -48, 48);
            } else if (key == "lowpass") {
                v.lowpass = Number(value, "lowpass", 0, 20000);
            } else if (key == "vibrato") {
                auto comma = value.find(',');
                if (comma == std::string::npos) Fail("vibrato takes depth,rate");
                v.vibratoCents = Number(value.substr(0, comma), "vibrato depth", 0, 100);
                v.vibratoRate = Number(value.substr(comma + 1), "vibrato rate", 0, 20);
            } else if (key == "octave") {
                v.octave = static_cast<int>(Number(value, "octave", -4, 4));
            } else {
                Fail("unknown voice setting '" + key + "'");
            }
        }
        v.attack = std::max(v.attack, 0.002);  // no voice starts with a click
        v.release = std::max(v.release, 0.005);
        _score.voices.push_back(std::move(v));
    }

    int Pitch(std::string_view p) const {
        static const int base[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
        if (p.empty()) Fail("empty pitch");
        char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(p[0])));
        if (letter < 'A' || letter > 'G') Fail("'" + std::string(p) + "' is not a pitch");
        int semitone = base[letter - 'A'];
        size_t i = 1;
        for (; i < p.size() && (p[i] == '#' || p[i] == 'b'); ++i) semitone += p[i] == '#' ? 1 : -1;
        int octave = 0;
        std::string_view rest = p.substr(i);
        auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), octave);
        if (rest.empty() || ec != std::errc() || end != rest.data() + rest.size() || octave < 0 || octave > 9)
            Fail("'" + std::string(p) + "' needs an octave from 0 to 9");
        return 12 * (octave + 1) + semitone;
    }

    void NotesStatement(const std::string& voiceName, const std::vector<std::string>& w) {
        size_t voice = _score.voices.size();
        for (size_t i = 0; i < _score.voices.size(); ++i)
            if (_score.voices[i].name == voiceName) voice = i;
        if (voice == _score.voices.size()) Fail("no voice named '" + voiceName + "'");
        Voice& v = _score.voices[voice];
        for (size_t i = 1; i < w.size(); ++i) {
            const std::string& token = w[i];
            if (token == "|") continue;
            auto colon = token.find(':');
            if (colon == std::string::npos || colon == 0) Fail("expected PITCH:BEATS, found '" + token + "'");
            std::string pitches = token.substr(0, colon);
            std::string length = token.substr(colon + 1);
            double velocity = 1;
            if (auto at = length.find('@'); at != std::string::npos) {
                velocity = Number(length.substr(at + 1), "velocity", 0, 1);
                length = length.substr(0, at);
            }
            double beats = Number(length, "note length", 1.0 / 64, 256);
            if (pitches != "r") {
                NoteEvent n{voice, v.cursor, beats, {}, velocity};
                std::string one;
                std::istringstream in(pitches);
                while (std::getline(in, one, '+')) n.midi.push_back(Pitch(one) + 12 * v.octave);
                for (int m : n.midi)
                    if (m < 12 || m > 127) Fail("'" + token + "' is out of range after the octave shift");
                _score.notes.push_back(std::move(n));
            }
            v.cursor += beats;
        }
    }

    std::string_view _text;
    const std::string& _source;
    int _line = 0;
    Score _score;
};

// Removes the step of a naive saw or square at the wrap of its phase, so the
// bright waves do not alias into a hiss at high notes.
double PolyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

struct Noise {
    std::uint32_t state;
    double Next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<double>(state >> 8) / static_cast<double>(1u << 23) - 1.0;
    }
};

// A sine oscillator kept as a unit phasor (cos x, sin x) that is turned by a
// fixed rotation each sample: four multiplications instead of a sine and a
// cosine. The rotation follows the pitch at every control step, and the
// phasor is scaled back to unit length there so rounding cannot build up.
struct Phasor {
    double re = 1, im = 0;  // cos x, sin x
    double wr = 1, wi = 0;  // rotation per sample
    void SetStep(double dt) {
        wr = std::cos(2 * kPi * dt);
        wi = std::sin(2 * kPi * dt);
        const double length = std::sqrt(re * re + im * im);
        re /= length;
        im /= length;
    }
    void Advance() {
        const double r = re * wr - im * wi;
        im = re * wi + im * wr;
        re = r;
    }
};

// The harmonics of a sine voice from sin x and cos x: sin(kx) by the
// recurrence sin(kx) = 2 cos(x) sin((k-1)x) - sin((k-2)x).
double Harmonics(const Voice& v, const Phasor& p, double dt) {
    if (v.partials.size() == 1) return p.im;
    const double c2 = 2 * p.re;
    double previous = 0, current = p.im, sum = 0, weight = 0;
    for (size_t k = 0; k < v.partials.size(); ++k) {
        if (dt * static_cast<double>(k + 1) >= 0.5) break;  // above the Nyquist frequency
        sum += v.partials[k] * current;
        weight += v.partials[k];
        const double next = c2 * current - previous;
        previous = current;
        current = next;
    }
    return weight > 0 ? sum / weight : 0;
}

// The other waves, from a phase in [0, 1).
double Oscillator(const Voice& v, double phase, double dt, Noise& noise) {
    switch (v.wave) {
        case Wave::Sine:
            return std::sin(2 * kPi * phase);  // not used: sines run on a phasor
        case Wave::Triangle:
            return 4.0 * std::abs(phase - 0.5) - 1.0;
        case Wave::Square: {
            double s = phase < 0.5 ? 1.0 : -1.0;
            double shifted = phase + 0.5 - std::floor(phase + 0.5);
            return s + PolyBlep(phase, dt) - PolyBlep(shifted, dt);
        }
        case Wave::Saw:
            return 2.0 * phase - 1.0 - PolyBlep(phase, dt);
        case Wave::Noise:
            return noise.Next();
    }
    return 0;
}

// Level of the envelope `t` seconds into a note that is held for `held` seconds.
double Envelope(const Voice& v, double t, double held) {
    auto heldLevel = [&v](double s) {
        if (s < v.attack) return s / v.attack;
        double d = s - v.attack;
        if (v.decay <= 0) return v.sustain;
        return v.sustain + (1.0 - v.sustain) * std::exp(-d * 4.6 / v.decay);
    };
    if (t < held) return heldLevel(t);
    double r = t - held;
    if (r >= v.release) return 0;
    double k = 1.0 - r / v.release;
    return heldLevel(held) * k * k;
}

// The ping-pong echo, added to the dry mix in place. The echo of frame i is
// made from frame i - delay: the dry mix there and the echo there. A loop's
// echoes wrap round from its end to its start, which takes a few passes over
// the loop to settle: pass p at frame i < delay reads what pass p - 1 left at
// the end. Both come to the same thing: the value made `delay` steps earlier
// in the run of passes, so two rings of `delay` frames hold all the echo
// there is to read, instead of two more buffers as long as the clip. The
// last pass adds each echo frame to the mix once its dry value has been read
// for the frame `delay` on.
void Echo(const Score& score, std::vector<float>& left, std::vector<float>& right, double samplesPerBeat) {
    const size_t n = left.size();
    const auto delay = static_cast<size_t>(std::llround(score.echoDelay * samplesPerBeat));
    if (delay == 0 || delay >= n || score.echoWet <= 0) return;
    const bool loop = score.loopBeats > 0;
    std::vector<float> el(delay, 0.0f), er(delay, 0.0f);
    const int passes = loop ? 3 : 1;
    const auto fb = static_cast<float>(score.echoFeedback);
    const auto wet = static_cast<float>(score.echoWet);
    size_t at = 0;  // the ring's slot for the frame being made: (pass * n + i) % delay
    for (int pass = 0; pass < passes; ++pass) {
        const bool last = pass == passes - 1;
        for (size_t i = 0; i < n; ++i, at = at + 1 == delay ? 0 : at + 1) {
            size_t j;
            if (i >= delay) {
                j = i - delay;
            } else if (loop) {
                j = n - delay + i;
            } else {
                continue;  // no echo yet: the ring's zeros stand for it
            }
            const float elj = el[at], erj = er[at];  // the echo of frame j
            const float made = 0.5f * (left[j] + right[j]) + fb * erj;
            if (last && i >= delay) {
                left[j] += wet * elj;
                right[j] += wet * erj;
            }
            el[at] = made;
            er[at] = fb * elj;
        }
    }
    // The last `delay` frames' echoes are still in the rings.
    for (size_t i = n - delay; i < n; ++i) {
        const size_t slot = ((static_cast<size_t>(passes - 1) * n) + i) % delay;
        left[i] += wet * el[slot];
        right[i] += wet * er[slot];
    }
}

// Renders the score; with a sink the samples go to it in blocks of at most
// kSinkBlock frames and the clip keeps only its length.
AudioClip RenderScore(const Score& score, const std::string& source, bool withSamples,
                      const Synth::Sink* sink = nullptr) {
    const double rate = AudioClip::kSampleRate;
    const double secondsPerBeat = 60.0 / score.tempo;
    const bool loop = score.loopBeats > 0;

    double seconds = 0;
    if (loop) {
        seconds = score.loopBeats * secondsPerBeat;
    } else {
        for (auto& n : score.notes)
            seconds =
                std::max(seconds, (n.startBeat + n.beats) * secondsPerBeat + score.voices[n.voice].release);
        if (score.echoWet > 0 && score.echoFeedback > 0) {
            double repeats = std::ceil(std::log(0.01) / std::log(score.echoFeedback)) + 1;
            seconds += std::min(4.0, repeats * score.echoDelay * secondsPerBeat);
        } else if (score.echoWet > 0) {
            seconds += score.echoDelay * secondsPerBeat;
        }
    }
    if (seconds > kMaxSeconds)
        throw SynthError(source + ": the clip would last " + std::to_string(static_cast<int>(seconds)) +
                         " s; the limit is " + std::to_string(static_cast<int>(kMaxSeconds)) + " s");
    const auto frames = static_cast<size_t>(std::max<long long>(1, std::llround(seconds * rate)));
    if (!withSamples) {
        AudioClip clip;
        clip.loop = loop;
        clip.silentFrames = frames;
        return clip;
    }

    std::vector<float> left(frames, 0.0f), right(frames, 0.0f);
    std::uint32_t seed = 0x9E3779B9u;
    for (auto& note : score.notes) {
        const Voice& v = score.voices[note.voice];
        const double held = note.beats * secondsPerBeat;
        const auto start = static_cast<size_t>(std::llround(note.startBeat * secondsPerBeat * rate));
        const auto length = static_cast<size_t>(std::ceil((held + v.release) * rate));
        const double panAngle = (v.pan + 1.0) * kPi / 4.0;
        const auto gl = static_cast<float>(std::cos(panAngle)), gr = static_cast<float>(std::sin(panAngle));
        const double filter = v.lowpass > 0 ? 1.0 - std::exp(-2.0 * kPi * v.lowpass / rate) : 1.0;
        const double detune = std::pow(2.0, v.detune / 1200.0);
        for (int midi : note.midi) {
            const double freq = 440.0 * std::pow(2.0, (midi - 69) / 12.0);
            double phase1 = 0, phase2 = 0.25, low = 0, dt = 0, envFrom = 0, envTo = 0;
            Phasor sine1, sine2{0, 1};  // the second oscillator starts a quarter turn on
            const bool isSine = v.wave == Wave::Sine;
            Noise noise{seed += 0x6D2B79F5u};
            for (size_t i = 0; i < length; ++i) {
                size_t at = start + i;
                if (loop) {
                    at %= frames;
                } else if (at >= frames) {
                    break;
                }
                const double t = static_cast<double>(i) / rate;
                // Pitch and envelope change slowly: they are worked out every
                // kControl samples, the envelope interpolated in between.
                if (i % kControl == 0) {
                    double f = freq;
                    if (v.glide != 0) f *= std::pow(2.0, v.glide * std::min(1.0, t / held) / 12.0);
                    if (v.vibratoCents > 0)
                        f *= std::pow(2.0, v.vibratoCents * std::sin(2 * kPi * v.vibratoRate * t) / 1200.0);
                    dt = f / rate;
                    if (isSine) {
                        sine1.SetStep(dt);
                        sine2.SetStep(dt * detune);
                    }
                    envFrom = i == 0 ? Envelope(v, t, held) : envTo;
                    envTo = Envelope(v, t + kControl / rate, held);
                }
                const double env = envFrom + (envTo - envFrom) * static_cast<double>(i % kControl) / kControl;
                double s;
                if (isSine) {
                    s = Harmonics(v, sine1, dt);
                    sine1.Advance();
                    if (v.detune != 0) {
                        s = 0.5 * (s + Harmonics(v, sine2, dt * detune));
                        sine2.Advance();
                    }
                } else {
                    s = Oscillator(v, phase1, dt, noise);
                    phase1 += dt;
                    phase1 -= std::floor(phase1);
                    if (v.detune != 0) {
                        s = 0.5 * (s + Oscillator(v, phase2, dt * detune, noise));
                        phase2 += dt * detune;
                        phase2 -= std::floor(phase2);
                    }
                }
                low += filter * (s - low);
                const auto out = static_cast<float>(low * env * v.gain * note.velocity);
                left[at] += out * gl;
                right[at] += out * gr;
            }
        }
    }

    Echo(score, left, right, secondsPerBeat * rate);

    float loudest = 0;
    for (size_t i = 0; i < frames; ++i) loudest = std::max({loudest, std::abs(left[i]), std::abs(right[i])});
    if (loudest < 1e-6f) throw SynthError(source + ": the score makes no sound");
    const double scale = score.peak * 32767.0 / loudest;

    AudioClip clip;
    clip.loop = loop;
    // Into the clip, or in blocks to the sink (a file being written), which
    // saves holding the whole clip a second time.
    std::vector<std::int16_t> block;
    std::int16_t* out;
    if (sink) {
        clip.silentFrames = frames;
        block.resize(2 * std::min(frames, kSinkBlock));
        out = block.data();
    } else {
        clip.samples.resize(frames * 2);
        out = clip.samples.data();
    }
    // A short fade at the very end of a one-shot clip, in case a release was
    // cut by the end of the render; a loop must stay whole.
    const size_t fade = loop ? 0 : std::min<size_t>(frames, static_cast<size_t>(rate * 0.003));
    for (size_t i = 0, b = 0; i < frames; ++i) {
        double k = scale;
        if (i + fade >= frames && fade > 0)
            k *= static_cast<double>(frames - 1 - i) / static_cast<double>(fade);
        auto toPcm = [k](float x) {
            return static_cast<std::int16_t>(std::clamp<long>(std::lround(x * k), -32767, 32767));
        };
        out[2 * b] = toPcm(left[i]);
        out[2 * b + 1] = toPcm(right[i]);
        if (!sink) {
            out += 2;
        } else if (++b == kSinkBlock || i + 1 == frames) {
            (*sink)(block.data(), b);
            b = 0;
        }
    }
    return clip;
}

struct CacheEntry {
    std::shared_ptr<const AudioClip> clip;
    std::string error;
};

// One entry per score file. The map's lock is held only to find or add an
// entry; the render itself runs outside it, so a long render (the music) on
// one thread never holds up a short clip asked for on another. A second
// asker of the same clip waits for the first one's render.
std::mutex g_cacheMutex;
std::map<std::string, std::shared_future<CacheEntry>> g_cache;

std::atomic<std::uint64_t> g_renders{0};

// The clip of a score: measured, rendered into memory, or (with `keepIn`)
// read from its kept file, or rendered and kept there.
std::shared_ptr<AudioClip> MakeClip(const std::string& text, const std::string& source,
                                    const std::string& name, bool withSamples,
                                    const std::filesystem::path& keepIn) {
    if (!withSamples) return std::make_shared<AudioClip>(Synth::Measure(text, source));
    if (keepIn.empty()) return std::make_shared<AudioClip>(Synth::Render(text, source));
    // Measuring first tells a broken score, and whether the clip is long.
    const AudioClip measured = Synth::Measure(text, source);
    const bool stream = measured.loop || measured.Seconds() >= Synth::kStreamSeconds;
    const std::filesystem::path file = ClipFile::Path(keepIn, name);
    const std::uint64_t key = ClipFile::Key(text);
    auto fits = [&measured](const std::shared_ptr<AudioClip>& clip) {
        return clip && clip->Frames() == measured.Frames() && clip->loop == measured.loop;
    };
    if (auto kept = ClipFile::Read(file, key, stream); fits(kept)) return kept;
    if (stream) {
        if (ClipFile::Render(file, key, text, source))
            if (auto kept = ClipFile::Read(file, key, true); fits(kept)) return kept;
        // No file to play it from (a full or read-only disk): it stays in memory.
        return std::make_shared<AudioClip>(Synth::Render(text, source));
    }
    auto clip = std::make_shared<AudioClip>(Synth::Render(text, source));
    ClipFile::Write(file, key, *clip);
    return clip;
}

CacheEntry RenderFile(const std::filesystem::path& file, const std::string& name, bool withSamples,
                      const std::filesystem::path& keepIn) {
    CacheEntry entry;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        entry.error = "no score for clip '" + name + "' (" + file.string() + ")";
        return entry;
    }
    std::ostringstream text;
    text << in.rdbuf();
    try {
        auto clip = MakeClip(text.str(), file.string(), name, withSamples, keepIn);
        clip->name = name;
        entry.clip = std::move(clip);
    } catch (const SynthError& e) {
        entry.error = e.what();
    }
    return entry;
}

std::string CacheKey(const std::filesystem::path& file, bool withSamples,
                     const std::filesystem::path& keepIn) {
    if (!withSamples) return file.string() + "|length";
    if (!keepIn.empty()) return file.string() + "|kept in " + keepIn.string();
    return file.string();
}

}  // namespace

AudioClip Synth::Render(std::string_view score, const std::string& source) {
    Score parsed = Parser(score, source).Parse();
    AudioClip clip = RenderScore(parsed, source, true);
    clip.name = source;
    ++g_renders;
    return clip;
}

AudioClip Synth::Render(std::string_view score, const std::string& source, const Sink& sink) {
    Score parsed = Parser(score, source).Parse();
    AudioClip clip = RenderScore(parsed, source, true, &sink);
    clip.name = source;
    ++g_renders;
    return clip;
}

std::uint64_t Synth::Renders() {
    return g_renders;
}

AudioClip Synth::Measure(std::string_view score, const std::string& source) {
    Score parsed = Parser(score, source).Parse();
    AudioClip clip = RenderScore(parsed, source, false);
    clip.name = source;
    return clip;
}

bool Synth::IsValidName(std::string_view name) {
    if (name.empty() || name.size() > 64) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-';
    });
}

std::shared_ptr<const AudioClip> Synth::Load(const std::filesystem::path& assetsDir, const std::string& name,
                                             std::string* error, bool withSamples,
                                             const std::filesystem::path& keepIn) {
    if (!IsValidName(name)) {
        if (error) *error = "'" + name + "' is not a clip name (letters, digits, '_' and '-' only)";
        return nullptr;
    }
    const std::filesystem::path file = assetsDir / "Audio" / (name + ".txt");
    const std::string key = CacheKey(file, withSamples, keepIn);
    std::shared_future<CacheEntry> entry;
    std::promise<CacheEntry> mine;
    bool render = false;
    {
        std::lock_guard lock(g_cacheMutex);
        auto it = g_cache.find(key);
        if (it == g_cache.end()) {
            entry = mine.get_future().share();
            g_cache.emplace(key, entry);
            render = true;
        } else {
            entry = it->second;
        }
    }
    if (render) mine.set_value(RenderFile(file, name, withSamples, keepIn));
    const CacheEntry& done = entry.get();
    if (error) *error = done.error;
    return done.clip;
}

bool Synth::IsLoaded(const std::filesystem::path& assetsDir, const std::string& name,
                     const std::filesystem::path& keepIn) {
    const std::string key = CacheKey(assetsDir / "Audio" / (name + ".txt"), true, keepIn);
    std::lock_guard lock(g_cacheMutex);
    auto it = g_cache.find(key);
    return it != g_cache.end() && it->second.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

void Synth::ClearCache() {
    std::lock_guard lock(g_cacheMutex);
    g_cache.clear();
}

}  // namespace engine
