// The synthesiser (lengths, levels, loops, score errors, the samples it has
// always made), the shipped clips, clips kept in the data folder (read back,
// remade when spoilt, long ones streamed from their file), nothing rendered
// without sound or at volume 0, and audio sources on the silent back end that
// tests run with.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipFile.h"
#include "engine/audio/ClipReader.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/Synth.h"
#include "engine/core/Engine.h"
#include "engine/data/CacheFile.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

int Peak(const AudioClip& clip) {
    int peak = 0;
    for (auto s : clip.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

// Largest step between neighbouring frames of one channel.
int LargestStep(const AudioClip& clip) {
    int step = 0;
    for (size_t c = 0; c < 2; ++c)
        for (size_t f = 1; f < clip.Frames(); ++f)
            step = std::max(step, std::abs(clip.samples[2 * f + c] - clip.samples[2 * (f - 1) + c]));
    return step;
}

TEST(AudioSynth, ClipLengthFollowsTempoNotesAndRelease) {
    struct Case {
        const char* score;
        double seconds;
    };
    const Case cases[] = {
        // one beat at 120 bpm (0.5 s) and a 0.1 s release
        {"tempo 120\nvoice v release=0.1\nv: A4:1\n", 0.6},
        // rests count, chords do not add length
        {"tempo 60\nvoice v release=0.5\nv: r:1 C4+E4+G4:2\n", 3.5},
        // two voices: the longer one decides
        {"tempo 120\nvoice a release=0.1\nvoice b release=1\na: C4:4\nb: C4:1\n", 2.1},
        // a loop is exactly its length, whatever rings past it
        {"tempo 120\nloop 4\nvoice v release=3\nv: C4:4\n", 2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        AudioClip clip = Synth::Render(c.score, "case");
        EXPECT_EQ(clip.sampleRate, 44100);
        EXPECT_EQ(clip.channels, 2);
        EXPECT_EQ(clip.samples.size() % 2, 0u);
        EXPECT_NEAR(clip.Seconds(), c.seconds, 1.5 / 44100);
    }
}

TEST(AudioSynth, RenderIsScaledToItsPeakAndNeverClips) {
    for (double peak : {0.05, 0.3, 1.0}) {
        SCOPED_TRACE(peak);
        // Eight loud saw voices stacked: far above full scale before scaling.
        std::string score =
            "peak " + std::to_string(peak) + "\nvoice v wave=saw gain=1\nv: " + "C3+E3+G3+C4+E4+G4+C5+E5:1\n";
        AudioClip clip = Synth::Render(score, "loud");
        EXPECT_NEAR(Peak(clip), peak * 32767, 2);
        EXPECT_LE(Peak(clip), 32767);
    }
}

TEST(AudioSynth, SameScoreGivesSameSamples) {
    const char* score =
        "voice n wave=noise lowpass=800\nvoice s wave=square detune=8 glide=-5\nn: C4:1\ns: C4:1\n";
    EXPECT_EQ(Synth::Render(score, "a").samples, Synth::Render(score, "b").samples);
}

std::uint64_t SamplesChecksum(const std::int16_t* samples, size_t count) {
    return Checksum().Add(samples, count * sizeof(std::int16_t)).Value();
}

// The samples of every shipped clip, as the synthesiser has always made them
// (the checksums were taken before its echo was reworked to use less memory):
// the game sounds the same. The values hold for the desktop's maths library.
TEST(AudioSynth, ShippedClipsHaveTheSamplesTheyAlwaysHad) {
#if defined(ENGINE_WEB)
    GTEST_SKIP() << "pinned for the desktop's maths library";
#endif
    struct Case {
        const char* name;
        std::uint64_t checksum;
        size_t frames;
    };
    const Case cases[] = {
        {"music", 0x51f8b8608c4438c6ull, 2116800}, {"bomb", 0xc4674536cb696501ull, 22050},
        {"booster", 0xe72bf46a598b6d60ull, 63945}, {"button", 0x0e6a04155abbde74ull, 3087},
        {"defeat", 0xbb1776952239f8b7ull, 212940}, {"match", 0x526736304cfb358cull, 74970},
        {"ruby", 0x21bc1c31fab876ecull, 70009},    {"star", 0x77fc8c3a37974b4bull, 67620},
        {"success", 0xbce41b464d58a644ull, 97020}, {"tile", 0x76256482477b28e6ull, 4410},
        {"win", 0x622648ebf6ac5cd2ull, 165575},    {"wrong", 0xd5869c0662d448d5ull, 25137},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto clip = Synth::Load(PAIRHUNT_ASSETS_DIR, c.name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->Frames(), c.frames);
        EXPECT_EQ(SamplesChecksum(clip->samples.data(), clip->samples.size()), c.checksum);
    }
}

TEST(AudioSynth, LoopTailWrapsRoundToTheStart) {
    // A note on the last beat rings on past the end; in a loop its release
    // must appear at the start, so the seam has no step.
    AudioClip loop =
        Synth::Render("tempo 120\nloop 4\nvoice v attack=0.01 release=1 sustain=1\nv: r:3 A4:1\n", "loop");
    ASSERT_TRUE(loop.loop);
    int startLevel = 0;
    for (size_t f = 0; f < 2000; ++f)
        startLevel = std::max(startLevel, std::abs(static_cast<int>(loop.samples[2 * f])));
    EXPECT_GT(startLevel, 1000);
    const size_t last = loop.Frames() - 1;
    for (size_t c = 0; c < 2; ++c)
        EXPECT_LE(std::abs(loop.samples[c] - loop.samples[2 * last + c]), LargestStep(loop));
}

TEST(AudioSynth, BrokenScoresNameTheLineAndTheFault) {
    struct Case {
        const char* score;
        const char* message;
    };
    const Case cases[] = {
        {"tempo fast\n", "bad.txt:1: tempo: 'fast' is not a number"},
        {"tempo 1000\n", "bad.txt:1: tempo must be between 20 and 400"},
        {"voice v\nw: C4:1\n", "bad.txt:2: no voice named 'w'"},
        {"voice v\n\nv: H4:1\n", "bad.txt:3: 'H4' is not a pitch"},
        {"voice v\nv: C:1\n", "bad.txt:2: 'C' needs an octave from 0 to 9"},
        {"voice v\nv: C4\n", "bad.txt:2: expected PITCH:BEATS, found 'C4'"},
        {"voice v\nv: C4:0\n", "bad.txt:2: note length must be between"},
        {"voice v wave=organ\n", "bad.txt:1: unknown wave 'organ'"},
        {"voice v colour=red\n", "bad.txt:1: unknown voice setting 'colour'"},
        {"voice v\nvoice v\n", "bad.txt:2: voice 'v' is defined twice"},
        {"play loud\n", "bad.txt:1: unknown statement 'play'"},
        {"# only a comment\nvoice v\n", "bad.txt: the score has no notes"},
        {"voice v\nv: r:2\n", "bad.txt: the score has no notes"},
        {"loop 2\nvoice v\nv: C4:3\n", "bad.txt: voice 'v' runs 3 beats, past the loop of 2"},
        {"tempo 20\nvoice v\nv: C4:256\n", "bad.txt: the clip would last"},
        {"voice v gain=0\nv: C4:1\n", "bad.txt: the score makes no sound"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        try {
            Synth::Render(c.score, "bad.txt");
            ADD_FAILURE() << "no error";
        } catch (const SynthError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
    }
}

TEST(AudioSynth, SharpsAreNotComments) {
    // '#' right after a letter is a sharp; after a space it starts a comment.
    AudioClip sharp = Synth::Render("voice v\nv: F#4:1 # a comment\n", "s");
    AudioClip natural = Synth::Render("voice v\nv: F4:1\n", "n");
    EXPECT_EQ(sharp.Frames(), natural.Frames());
    EXPECT_NE(sharp.samples, natural.samples);
}

TEST(AudioSynth, ClipNamesCannotLeaveTheFolder) {
    for (const char* bad : {"", "../store", "Audio/tile", "a b", "tile.txt", "/etc/passwd"}) {
        SCOPED_TRACE(bad);
        std::string error;
        EXPECT_EQ(Synth::Load(PAIRHUNT_ASSETS_DIR, bad, &error), nullptr);
        EXPECT_FALSE(error.empty());
    }
    std::string error;
    EXPECT_EQ(Synth::Load(PAIRHUNT_ASSETS_DIR, "no_such_clip", &error), nullptr);
    EXPECT_NE(error.find("no score for clip 'no_such_clip'"), std::string::npos) << error;
}

TEST(AudioSynth, ClipsAskedForFromManyThreadsAreRenderedOnceAndShared) {
    Synth::ClearCache();
    std::vector<std::shared_ptr<const AudioClip>> got(6);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < got.size(); ++i)
        threads.emplace_back(
            [&got, i] { got[i] = Synth::Load(PAIRHUNT_ASSETS_DIR, i % 2 ? "star" : "ruby"); });
    for (auto& t : threads) t.join();
    for (size_t i = 0; i < got.size(); ++i) {
        ASSERT_NE(got[i], nullptr);
        EXPECT_EQ(got[i], got[i % 2]);
    }
    EXPECT_NE(got[0], got[1]);
}

// Every clip the game plays: present, audible, unclipped, short and soft.
TEST(AudioClips, ShippedEffectsAreShortSoftAndUnclipped) {
    struct Case {
        const char* name;
        double maxSeconds;
    };
    const Case cases[] = {{"tile", 0.3},    {"button", 0.3}, {"wrong", 1.0}, {"match", 2.5},
                          {"success", 3.0}, {"bomb", 1.0},   {"star", 2.5},  {"booster", 2.5},
                          {"ruby", 2.5},    {"win", 5.0},    {"defeat", 5.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto clip = Synth::Load(PAIRHUNT_ASSETS_DIR, c.name, &error);
        ASSERT_NE(clip, nullptr) << error;
        EXPECT_FALSE(clip->loop);
        EXPECT_GT(clip->Seconds(), 0.03);
        EXPECT_LE(clip->Seconds(), c.maxSeconds);
        EXPECT_GT(Peak(*clip), 32767 / 20);      // louder than -26 dBFS
        EXPECT_LE(Peak(*clip), 32767 * 6 / 10);  // soft: at most about -4.4 dBFS
        // one-shots die away to silence at their end
        EXPECT_LE(std::abs(clip->samples[clip->samples.size() - 1]), 64);
    }
}

TEST(AudioClips, MusicIsASeamlessLoopOfHalfAMinute) {
    std::string error;
    auto music = Synth::Load(PAIRHUNT_ASSETS_DIR, "music", &error);
    ASSERT_NE(music, nullptr) << error;
    EXPECT_TRUE(music->loop);
    EXPECT_GE(music->Seconds(), 30.0);
    EXPECT_LE(music->Seconds(), 60.0);
    EXPECT_LE(Peak(*music), 32767 * 6 / 10);
    const size_t last = music->Frames() - 1;
    const int inside = LargestStep(*music);
    for (size_t c = 0; c < 2; ++c)
        EXPECT_LE(std::abs(music->samples[c] - music->samples[2 * last + c]), inside / 2);
}

TEST(AudioClips, WavHeaderDescribesTheSamples) {
    AudioClip clip = Synth::Render("voice v\nv: C4:0.1\n", "w");
    std::string wav = clip.ToWav();
    ASSERT_EQ(wav.size(), 44 + clip.samples.size() * 2);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(wav.substr(36, 4), "data");
    auto u32 = [&](size_t at) {
        return static_cast<unsigned>(static_cast<unsigned char>(wav[at])) |
               static_cast<unsigned>(static_cast<unsigned char>(wav[at + 1])) << 8 |
               static_cast<unsigned>(static_cast<unsigned char>(wav[at + 2])) << 16 |
               static_cast<unsigned>(static_cast<unsigned char>(wav[at + 3])) << 24;
    };
    EXPECT_EQ(u32(24), 44100u);
    EXPECT_EQ(u32(40), clip.samples.size() * 2);
}

// Clips kept in a data folder. Each test starts as a new run would: nothing
// loaded in the process, the folder as earlier runs left it.
class KeptClips : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root = fs::path(::testing::TempDir()) / ("kept_" + std::string(info->name()));
        fs::remove_all(root);
        keep = root / "data";
        assets = root / "assets";
        fs::create_directories(assets / "Audio");
        // A short loop with an echo that wraps round: streamed, as a loop.
        loopScore =
            "tempo 120\nloop 4\necho 0.5 0.4 0.3\nvoice v wave=triangle release=0.8\nv: C4:1 E4:1 G4:1 "
            "C5:1\n";
        std::ofstream(assets / "Audio" / "loop.txt") << loopScore;
        std::ofstream(assets / "Audio" / "blip.txt") << "voice v\nv: A4:0.25\n";
        std::ofstream(assets / "Audio" / "blop.txt") << "voice v wave=square\nv: C4:0.25\n";
        Synth::ClearCache();
    }
    void TearDown() override {
        Synth::ClearCache();
        fs::remove_all(root);
    }
    // Loads as a run with this data folder does, after a fresh start.
    std::shared_ptr<const AudioClip> NewRun(const std::string& name, const fs::path& folder) {
        Synth::ClearCache();
        std::string error;
        auto clip = Synth::Load(assets, name, &error, true, folder);
        EXPECT_NE(clip, nullptr) << error;
        return clip;
    }
    std::shared_ptr<const AudioClip> NewRun(const std::string& name) { return NewRun(name, keep); }
    // The clip's samples read from its file in pieces of ever-changing size,
    // `loops` times round.
    static std::vector<std::int16_t> Stream(const AudioClip& clip, bool loop, double loops) {
        auto reader = ClipReader::Open(clip, loop);
        EXPECT_NE(reader, nullptr);
        std::vector<std::int16_t> out;
        if (!reader) return out;
        const auto wanted = static_cast<size_t>(loops * static_cast<double>(clip.Frames()));
        std::vector<std::int16_t> piece;
        for (size_t n = 0, size = 1; out.size() / 2 < wanted; ++n, size = 1 + (size * 7 + n) % 5000) {
            piece.resize(2 * std::min(size, wanted - out.size() / 2));
            const size_t got = reader->Read(piece.data(), piece.size() / 2);
            out.insert(out.end(), piece.begin(), piece.begin() + static_cast<long>(2 * got));
            if (got == 0) break;
        }
        return out;
    }

    fs::path root, keep, assets;
    std::string loopScore;
};

TEST_F(KeptClips, AClipIsRenderedOnceAndReadBackByLaterRuns) {
    const AudioClip reference = Synth::Render("voice v\nv: A4:0.25\n", "blip");
    const auto before = Synth::Renders();
    auto first = NewRun("blip");
    EXPECT_EQ(Synth::Renders(), before + 1);
    EXPECT_TRUE(fs::is_regular_file(ClipFile::Path(keep, "blip")));
    for (int run = 0; run < 2; ++run) {
        auto again = NewRun("blip");
        EXPECT_EQ(Synth::Renders(), before + 1) << "rendered again";
        EXPECT_FALSE(again->Streamed());
        EXPECT_EQ(again->samples, reference.samples);
        EXPECT_EQ(again->name, "blip");
    }
    EXPECT_EQ(first->samples, reference.samples);
    // A changed score is a changed clip: rendered again, never the old file.
    std::ofstream(assets / "Audio" / "blip.txt") << "voice v\nv: B4:0.25\n";
    auto changed = NewRun("blip");
    EXPECT_EQ(Synth::Renders(), before + 2);
    EXPECT_EQ(changed->samples, Synth::Render("voice v\nv: B4:0.25\n", "b").samples);
}

// However a kept file is spoilt, it is never played: the clip is rendered
// again, the same as ever, and the file is replaced by a good one.
TEST_F(KeptClips, ASpoiltFileIsRenderedAgainAndReplaced) {
    const AudioClip reference = Synth::Render("voice v\nv: A4:0.25\n", "blip");
    NewRun("blop");
    NewRun("blip");
    const fs::path file = ClipFile::Path(keep, "blip");
    auto read = [](const fs::path& f) {
        std::ifstream in(f, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string good = read(file);
    auto put = [&file](const std::string& bytes) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    };
    auto flip = [&](size_t at) {
        std::string bad = good;
        bad[at] = static_cast<char>(bad[at] ^ 0x01);
        put(bad);
    };
    struct Damage {
        const char* name;
        std::function<void()> apply;
    };
    const Damage damages[] = {
        {"cut in half", [&] { put(good.substr(0, good.size() / 2)); }},
        {"cut by one byte", [&] { put(good.substr(0, good.size() - 1)); }},
        {"empty", [&] { put(""); }},
        {"a sample changed", [&] { flip(good.size() - 100); }},
        {"its version changed", [&] { flip(8); }},
        {"its length changed", [&] { flip(64 + 16); }},
        {"foreign bytes", [&] { put(std::string(good.size(), '\x7f')); }},
        {"another clip's file",
         [&] { fs::copy_file(ClipFile::Path(keep, "blop"), file, fs::copy_options::overwrite_existing); }},
        {"a folder in its place",
         [&] {
             fs::remove(file);
             fs::create_directory(file);
         }},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        d.apply();
        const auto before = Synth::Renders();
        auto clip = NewRun("blip");
        EXPECT_EQ(Synth::Renders(), before + 1);
        EXPECT_EQ(clip->samples, reference.samples);
        if (fs::is_directory(file)) {
            fs::remove(file);
            continue;  // nothing could be written over it; the next case writes afresh
        }
        EXPECT_EQ(read(file), good);
        NewRun("blip");
        EXPECT_EQ(Synth::Renders(), before + 1) << "the replaced file was not read back";
    }
}

// A loop (and any long clip) plays from its file in pieces: the samples that
// reach the device, round and round, are those of a render into memory.
TEST_F(KeptClips, LongClipsAreStreamedWithTheSamplesOfARenderIntoMemory) {
    const AudioClip reference = Synth::Render(loopScore, "loop");
    for (int run = 0; run < 2; ++run) {  // rendered into its file, then read back
        SCOPED_TRACE(run);
        auto clip = NewRun("loop");
        ASSERT_TRUE(clip->Streamed());
        EXPECT_TRUE(clip->samples.empty());
        EXPECT_TRUE(clip->loop);
        EXPECT_EQ(clip->Frames(), reference.Frames());
        const auto streamed = Stream(*clip, true, 2.5);
        ASSERT_EQ(streamed.size(), 2 * static_cast<size_t>(2.5 * static_cast<double>(reference.Frames())));
        for (size_t i = 0; i < streamed.size(); ++i)
            ASSERT_EQ(streamed[i], reference.samples[i % reference.samples.size()]) << "sample " << i;
        // Played once, it ends after exactly its frames.
        EXPECT_EQ(Stream(*clip, false, 3).size(), reference.samples.size());
    }
    // The file is cut short while it plays: the clip ends there, in silence.
    auto clip = NewRun("loop");
    fs::resize_file(clip->streamFile, clip->streamOffset + 1000 * 4);
    EXPECT_EQ(Stream(*clip, true, 2).size(), 2000u);
}

// The game's music, streamed from its kept file, is the music it always was.
TEST_F(KeptClips, TheMusicStreamsTheSamplesItAlwaysHad) {
#if defined(ENGINE_WEB)
    GTEST_SKIP() << "pinned for the desktop's maths library";
#endif
    std::string error;
    auto music = Synth::Load(PAIRHUNT_ASSETS_DIR, "music", &error, true, keep);
    ASSERT_NE(music, nullptr) << error;
    ASSERT_TRUE(music->Streamed());
    ASSERT_EQ(music->Frames(), 2116800u);
    const auto streamed = Stream(*music, true, 2);
    ASSERT_EQ(streamed.size(), 4 * music->Frames());
    for (size_t round = 0; round < 2; ++round)
        EXPECT_EQ(SamplesChecksum(streamed.data() + round * 2 * music->Frames(), 2 * music->Frames()),
                  0x51f8b8608c4438c6ull);
}

TEST_F(KeptClips, WithoutAFolderToKeepThemClipsStayInMemory) {
    std::ofstream(root / "not_a_folder") << "x";
    for (const char* name : {"blip", "loop"}) {
        SCOPED_TRACE(name);
        auto clip = NewRun(name, root / "not_a_folder");
        EXPECT_FALSE(clip->Streamed());
        EXPECT_FALSE(clip->samples.empty());
    }
    EXPECT_EQ(NewRun("loop", root / "not_a_folder")->samples, Synth::Render(loopScore, "loop").samples);
}

// A back end that stands for a sound device: it is not silent, so clips are
// rendered for it.
class LoudBackend : public NullAudioBackend {
  public:
    LoudBackend() : NullAudioBackend([] { return Engine::Current().RealtimeSinceStartup(); }) {}
    const char* Name() const override { return "loud"; }
    bool Silent() const override { return false; }
};

TEST(AudioVolume, NothingIsRenderedForAOneShotAtVolumeZero) {
    Engine engine{EngineOptions{.virtualClock = true}};
    Audio& audio = engine.Install(std::make_unique<Audio>(std::make_unique<LoudBackend>()));
    Synth::ClearCache();
    const auto before = Synth::Renders();
    EXPECT_TRUE(audio.PlayOneShot("win", 0.0f));
    EXPECT_FALSE(audio.PlayOneShot("no_such_clip", 0.0f));
    auto* source = SceneObject::Create("effects")->AddComponent<AudioSource>();
    source->volume = 0;
    source->PlayOneShot("star");
    EXPECT_EQ(audio.OneShotsPlaying(), 0);
    EXPECT_EQ(Synth::Renders(), before);
    // Heard, it is rendered.
    EXPECT_TRUE(audio.PlayOneShot("win", 0.5f));
    EXPECT_EQ(Synth::Renders(), before + 1);
    EXPECT_EQ(audio.OneShotsPlaying(), 1);
}

class AudioSources : public ::testing::Test {
  protected:
    Engine engine{EngineOptions{.virtualClock = true}};
    Audio& audio = engine.Get<Audio>();
    AudioSource* Source(const std::string& clip, bool loop = false) {
        auto* s = SceneObject::Create("source")->AddComponent<AudioSource>();
        s->clip = clip;
        s->loop = loop;
        return s;
    }
    // Advances the virtual clock in frames of 1/50 s.
    void Run(double seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds * 50)); ++i) engine.Step(0.02f);
    }
};

TEST_F(AudioSources, TestsRunOnTheSilentBackEnd) {
    EXPECT_TRUE(audio.IsSilent());
    EXPECT_STREQ(audio.BackendName(), "null");
}

// Without a sound device nothing is synthesised: the preload renders
// nothing, and a clip asked for is only measured, as long as its rendering.
TEST_F(AudioSources, ASilentRunSynthesisesNothing) {
    Synth::ClearCache();
    ASSERT_TRUE(audio.IsSilent());
    audio.PreloadAsync({"win", "tile", "no_such_clip"});
    audio.WaitForPreload();
    EXPECT_FALSE(Synth::IsLoaded(PAIRHUNT_ASSETS_DIR, "win"));
    for (const char* name : {"tile", "music"}) {
        SCOPED_TRACE(name);
        auto measured = audio.Clip(name);
        ASSERT_NE(measured, nullptr);
        EXPECT_TRUE(measured->samples.empty());
        auto rendered = Synth::Load(PAIRHUNT_ASSETS_DIR, name);
        ASSERT_NE(rendered, nullptr);
        EXPECT_FALSE(rendered->samples.empty());
        EXPECT_EQ(measured->Frames(), rendered->Frames());
        EXPECT_EQ(measured->loop, rendered->loop);
    }
    EXPECT_EQ(audio.Clip("no_such_clip"), nullptr);  // reported here, on the main thread
}

TEST_F(AudioSources, OneShotClipStopsByItselfWhenItsTimeHasPassed) {
    AudioSource* s = Source("tile");
    EXPECT_FALSE(s->IsPlaying());
    s->Play();
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_EQ(s->PlayingClip(), "tile");
    const double length = audio.Clip("tile")->Seconds();
    Run(length * 0.5);
    EXPECT_TRUE(s->IsPlaying());
    Run(length);
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioSources, LoopPlaysUntilStoppedAndRestartsFromTheBeginning) {
    AudioSource* music = Source("music", true);
    music->Play();
    Run(2.0);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_NEAR(music->Time(), 2.0, 0.03);
    music->Stop();
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_EQ(music->PlayingClip(), "");
    music->Play();
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_NEAR(music->Time(), 0.0, 1e-9);
}

TEST_F(AudioSources, PlayCutsThePreviousClipAndStartsTheNewOneFromItsStart) {
    AudioSource* effects = Source("wrong");
    effects->Play();
    Run(0.2);
    effects->clip = "tile";
    effects->Play();
    EXPECT_EQ(effects->PlayingClip(), "tile");
    EXPECT_NEAR(effects->Time(), 0.0, 1e-9);
    EXPECT_TRUE(effects->IsPlaying());
}

TEST_F(AudioSources, MissingClipIsSilenceNotAnError) {
    AudioSource* s = Source("does_not_exist");
    s->Play();
    EXPECT_FALSE(s->IsPlaying());
    s->clip = "";
    s->Play();
    EXPECT_FALSE(s->IsPlaying());
    s->PlayOneShot("../../etc/passwd");
    EXPECT_EQ(audio.OneShotsPlaying(), 0);
}

TEST_F(AudioSources, VolumeIsClampedAndReachesThePlayingChannel) {
    auto& backend = static_cast<NullAudioBackend&>(audio.Backend());
    AudioSource* s = Source("music", true);
    s->volume = 0.2f;
    s->Play();
    ASSERT_TRUE(s->IsPlaying());
    // the channel is the one whose volume is 0.2; find it through a change
    s->volume = 3.0f;
    engine.Step(0.02f);
    int channel = -1;
    for (int i = 0; i < backend.ChannelCount(); ++i)
        if (backend.IsPlaying(i)) channel = i;
    ASSERT_GE(channel, 0);
    EXPECT_FLOAT_EQ(backend.Volume(channel), 1.0f);
    s->SetVolume(-1.0f);
    EXPECT_FLOAT_EQ(backend.Volume(channel), 0.0f);
}

TEST_F(AudioSources, OneShotsPlayBesideTheMainClipAndStealTheOldestWhenFull) {
    AudioSource* s = Source("music", true);
    s->Play();
    s->PlayOneShot("star");
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_EQ(audio.OneShotsPlaying(), 1);
    for (int i = 0; i < 100; ++i) s->PlayOneShot("star");
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_GT(audio.OneShotsPlaying(), 1);
    EXPECT_LE(audio.OneShotsPlaying(), audio.Backend().ChannelCount());
}

TEST_F(AudioSources, DisablingOrDestroyingTheObjectStopsTheSource) {
    AudioSource* s = Source("music", true);
    s->Play();
    s->Object()->SetActive(false);
    EXPECT_FALSE(s->IsPlaying());
    s->Object()->SetActive(true);
    s->Play();
    EXPECT_TRUE(s->IsPlaying());
    SceneObject::Destroy(s->Object());
    engine.Step(0.02f);
    // the freed channel no longer plays
    auto& backend = audio.Backend();
    for (int i = 0; i < backend.ChannelCount(); ++i) EXPECT_FALSE(backend.IsPlaying(i));
}

TEST_F(AudioSources, PlayOnEnableStartsTheClipWhenTheSourceIsEnabled) {
    auto* o = SceneObject::Create("music");
    o->SetActive(false);
    auto* s = o->AddComponent<AudioSource>();
    s->clip = "music";
    s->loop = true;
    s->playOnEnable = true;
    EXPECT_FALSE(s->IsPlaying());
    o->SetActive(true);
    EXPECT_TRUE(s->IsPlaying());
}

}  // namespace
