// Dev tool: renders sound scores to WAV files and prints a few measurements
// of each (length, peak, RMS level, clipped samples, and for a loop the step
// across its seam next to the largest step inside it), to check by ear and by
// number that the clips are sane.
//
//   render_audio OUT_DIR [SCORE.txt ...]      (default: every assets/Audio/*.txt)
//
// It needs only the synthesiser, so it builds without the rest of the engine:
//   g++ -std=c++20 -O2 -I. tools/render_audio.cpp engine/audio/Synth.cpp
//       engine/audio/AudioClip.cpp -o build/render_audio   (one line)
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/Synth.h"

namespace fs = std::filesystem;

#ifndef PAIRHUNT_ASSETS_DIR
#define PAIRHUNT_ASSETS_DIR "assets"
#endif

int main(int argc, char** argv) {
    if (argc < 2 || std::string(argv[1]) == "--help") {
        std::fprintf(stderr, "usage: render_audio OUT_DIR [SCORE.txt ...]\n");
        return argc < 2 ? 2 : 0;
    }
    fs::path out = argv[1];
    std::error_code ec;
    fs::create_directories(out, ec);
    if (ec) {
        std::fprintf(stderr, "render_audio: cannot create %s: %s\n", out.string().c_str(),
                     ec.message().c_str());
        return 1;
    }
    std::vector<fs::path> scores;
    for (int i = 2; i < argc; ++i) scores.emplace_back(argv[i]);
    if (scores.empty()) {
        for (auto& entry : fs::directory_iterator(fs::path(PAIRHUNT_ASSETS_DIR) / "Audio", ec))
            if (entry.path().extension() == ".txt") scores.push_back(entry.path());
        std::sort(scores.begin(), scores.end());
    }
    int failures = 0;
    std::printf("%-10s %8s %8s %8s %8s %8s\n", "clip", "seconds", "peak dB", "rms dB", "clipped", "seam");
    for (auto& path : scores) {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "render_audio: cannot read %s\n", path.string().c_str());
            ++failures;
            continue;
        }
        std::ostringstream text;
        text << in.rdbuf();
        try {
            engine::AudioClip clip = engine::Synth::Render(text.str(), path.string());
            int peak = 0, clipped = 0;
            double sum = 0;
            for (auto s : clip.samples) {
                peak = std::max(peak, std::abs(static_cast<int>(s)));
                clipped += std::abs(static_cast<int>(s)) >= 32767 ? 1 : 0;
                sum += static_cast<double>(s) * s;
            }
            double rms = std::sqrt(sum / std::max<size_t>(1, clip.samples.size()));
            auto db = [](double v) { return v > 0 ? 20 * std::log10(v / 32767.0) : -999.0; };
            std::string seam = "-";
            if (clip.loop && clip.Frames() > 1) {
                int inside = 0, across = 0;
                for (size_t c = 0; c < 2; ++c) {
                    for (size_t f = 1; f < clip.Frames(); ++f)
                        inside = std::max(inside,
                                          std::abs(clip.samples[2 * f + c] - clip.samples[2 * (f - 1) + c]));
                    across = std::max(across,
                                      std::abs(clip.samples[c] - clip.samples[2 * (clip.Frames() - 1) + c]));
                }
                seam = std::to_string(across) + "/" + std::to_string(inside);
            }
            std::printf("%-10s %8.2f %8.1f %8.1f %8d %8s\n", path.stem().string().c_str(), clip.Seconds(),
                        db(peak), db(rms), clipped, seam.c_str());
            std::ofstream wav(out / (path.stem().string() + ".wav"), std::ios::binary);
            wav << clip.ToWav();
        } catch (const engine::SynthError& e) {
            std::fprintf(stderr, "render_audio: %s\n", e.what());
            ++failures;
        }
    }
    return failures ? 1 : 0;
}
