/*
 * Makes an MP3 in two steps: a WAV beside `scratch`, spoken by espeak-ng or synthesised here,
 * which lame then encodes to `path`. run waits for each program, so lame sees a finished WAV. The
 * WAV is removed on failure too, and calls running in parallel need different scratch names.
 */
#include "Sound.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <vector>

extern char** environ;

namespace {

// argv points into the strings of `args`, so they must not change before the spawn.
bool run(std::vector<std::string> args, std::string& error) {
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid;
    int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        error = "cannot start " + args[0];
        return false;
    }
    int status = 0;
    // The exit code is meaningful only after a normal exit; death by a signal also counts as
    // failure.
    if (waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = args[0] + " failed";
        return false;
    }
    return true;
}

void put16(FILE* f, uint16_t v) {
    std::fputc(v & 0xff, f), std::fputc(v >> 8, f);
}
void put32(FILE* f, uint32_t v) {
    put16(f, v & 0xffff), put16(f, v >> 16);
}

bool writeWav(const std::vector<int16_t>& samples, int rate, const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    // The 36 counts the header bytes after this field: 4 for WAVE, 24 for the format chunk, 8 for
    // the data chunk's head.
    put32(f, 36 + bytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    put32(f, 16), put16(f, 1), put16(f, 1), put32(f, rate), put32(f, rate * 2), put16(f, 2), put16(f, 16);
    std::fwrite("data", 1, 4, f);
    put32(f, bytes);
    std::fwrite(samples.data(), 2, samples.size(), f);
    return std::fclose(f) == 0;
}

// A note with a short attack and a decay, so tones click neither in nor out.
void note(std::vector<int16_t>& out, int rate, double hz, double seconds) {
    size_t n = static_cast<size_t>(seconds * rate);
    for (size_t i = 0; i < n; ++i) {
        double t = double(i) / rate;
        // Rises over 10 ms, then falls to about 5% at the end, whatever the length. The two sines
        // stay below 1.3, so samples stay under 11700.
        double env = std::min(1.0, t / 0.01) * std::exp(-3.0 * t / seconds);
        double v = std::sin(2 * std::numbers::pi * hz * t) + 0.3 * std::sin(4 * std::numbers::pi * hz * t);
        out.push_back(static_cast<int16_t>(std::lround(v * env * 9000)));
    }
}

} // namespace

bool writeSound(const SoundDesign& sound, const std::string& path, const std::string& scratch,
                std::string& error) {
    std::string wav = scratch + ".wav";
    bool ok;
    if (sound.kind == SoundDesign::Kind::Voice) {
        // The "--" keeps text starting with a dash from being read as an option.
        ok = run({"espeak-ng", "-v", "en", "-s", "165", "-w", wav, "--", sound.text}, error);
    } else {
        constexpr int kRate = 22050;
        std::vector<int16_t> samples;
        if (sound.kind == SoundDesign::Kind::Tone) {
            note(samples, kRate, sound.frequency, sound.seconds);
        } else {
            // Four notes in 4 seconds get 1 second each; the test avoids dividing by zero.
            double each = sound.notes.empty() ? sound.seconds : sound.seconds / sound.notes.size();
            for (double hz : sound.notes)
                note(samples, kRate, hz, each);
        }
        ok = writeWav(samples, kRate, wav);
        if (!ok) error = "cannot write " + wav;
    }
    if (ok) ok = run({"lame", "--quiet", "-b", "64", wav, path}, error);
    std::remove(wav.c_str());
    return ok;
}
