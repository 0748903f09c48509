// The sounds of the user-interface library, made at compile time: the About
// box's short chime "IDSND_AboutBox", two rising notes of a soft triangle
// wave that fade out, as a RIFF WAVE file (8 kHz, 8-bit unsigned, mono).
#include <array>
#include <cstdint>

#include "resources/uiassets/uiassets_tables.h"

namespace uiassets {
namespace {

constexpr std::uint32_t kRate = 8000;
constexpr std::uint32_t kNoteSamples = kRate / 8;  // an eighth of a second each
constexpr std::uint32_t kSamples = 2 * kNoteSamples;
constexpr std::uint32_t kHeader = 44;

// One sample of a triangle wave of `period` samples, amplitude `level`
// around the middle value 128.
constexpr std::uint8_t Triangle(std::uint32_t at, std::uint32_t period, int level)
{
    int phase = static_cast<int>(at % period);
    int half = static_cast<int>(period / 2);
    int rise = phase < half ? phase : static_cast<int>(period) - phase;  // 0 .. half
    return static_cast<std::uint8_t>(128 + (2 * rise - half) * level / half);
}

template <std::size_t N>
constexpr void PutWord(std::array<std::uint8_t, N>& out, std::size_t at, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

template <std::size_t N> constexpr void PutTag(std::array<std::uint8_t, N>& out, std::size_t at, const char* tag)
{
    for (int i = 0; i < 4; ++i)
        out[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(tag[i]);
}

constexpr std::array<std::uint8_t, kHeader + kSamples> Chime()
{
    std::array<std::uint8_t, kHeader + kSamples> wave{};
    PutTag(wave, 0, "RIFF");
    PutWord(wave, 4, kHeader - 8 + kSamples, 4);
    PutTag(wave, 8, "WAVE");
    PutTag(wave, 12, "fmt ");
    PutWord(wave, 16, 16, 4);     // the format chunk's size
    PutWord(wave, 20, 1, 2);      // PCM
    PutWord(wave, 22, 1, 2);      // mono
    PutWord(wave, 24, kRate, 4);  // samples per second
    PutWord(wave, 28, kRate, 4);  // bytes per second
    PutWord(wave, 32, 1, 2);      // bytes per sample
    PutWord(wave, 34, 8, 2);      // bits per sample
    PutTag(wave, 36, "data");
    PutWord(wave, 40, kSamples, 4);
    for (std::uint32_t i = 0; i < kSamples; ++i) {
        std::uint32_t period = i < kNoteSamples ? 12 : 9;  // about 667 Hz, then 889 Hz
        std::uint32_t left = kNoteSamples - i % kNoteSamples;
        int level = static_cast<int>(90 * left / kNoteSamples);
        wave[kHeader + i] = Triangle(i, period, level);
    }
    return wave;
}

constexpr auto kAboutChime = Chime();

}  // namespace

const TResSound kSounds[] = {
    {"IDSND_AboutBox", kAboutChime.data(), static_cast<std::uint32_t>(kAboutChime.size())},
    {nullptr, nullptr, 0},
};

}  // namespace uiassets
