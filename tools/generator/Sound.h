// Placeholder sounds as real MP3 files: voice lines spoken with espeak-ng, other sounds short tones; both
// encoded with lame. The external programs are started directly (no shell), so no text reaches a shell.
#pragma once

#include <string>
#include <vector>

struct SoundDesign {
    enum class Kind { Voice, Tone, Melody } kind = Kind::Tone;
    std::string text;          // Voice: what is said
    double frequency = 660;    // Tone: Hz
    double seconds = 0.25;     // Tone: length; Melody: total length
    std::vector<double> notes; // Melody: Hz, played in turn
};

// Writes the sound as an MP3; `scratch` is a file name the generator may use and delete.
bool writeSound(const SoundDesign& sound, const std::string& path, const std::string& scratch,
                std::string& error);
