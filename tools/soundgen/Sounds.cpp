/*
 * Synthesises sound effects and a stereo music track purely from oscillators, noise, filters and
 * envelopes. AllRecipes pairs names with functions that take a length in seconds and return a
 * finished buffer. A simple effect is one Render call whose lambda computes a sample at a time; a
 * layered one starts from silence and sums parts with Add, or with MixPan for the music.
 * Oscillators and filters carry state from one sample to the next, so a layer needs its own set.
 * Noise seeds are constants or follow from loop counters, which makes repeated runs produce the
 * same samples.
 */
#include "soundgen/Sounds.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace flick::sounds {

using namespace kit;

namespace {

constexpr float kRate = static_cast<float>(kSampleRate);
constexpr float kPi = std::numbers::pi_v<float>;

// Fills a mono sound sample by sample from f(t); f may keep state.
template <class F>
Sound Render(float seconds, F&& f) {
  Sound s = MakeMono(seconds);
  // Calls f exactly once per sample in rising time order, which is what lets the lambdas advance
  // oscillators, filters and noise as they go.
  for (size_t i = 0; i < s.samples.size(); ++i) s.samples[i] = f(static_cast<float>(i) / kRate);
  return s;
}

// Exponential glide from a to b over `time`, then holding b.
float Glide(float t, float a, float b, float time) {
  // The ratio b / a is raised to a power, so both ends must be nonzero and of the same sign. Equal
  // times cover equal musical intervals: halfway from 260 to 720 the value is about 433, not 490.
  float k = std::clamp(t / time, 0.0f, 1.0f);
  return a * std::pow(b / a, k);
}

float Bell(float t, float length) {  // smooth 0 -> 1 -> 0 over length
  if (t <= 0 || t >= length) return 0;
  // Squaring the sine makes the slope zero at both ends, so the swell starts and stops without a
  // corner. A quarter of the way in, the value is 0.5.
  float s = std::sin(kPi * t / length);
  return s * s;
}

// A struck tone: a sine with a little second harmonic, exponential decay.
Sound Pluck(float hz, float seconds, float tau, float harmonic = 0.2f) {
  Oscillator o;
  return Render(seconds, [&](float t) {
    // One step serves both partials. Doubling the same phase keeps the harmonic locked to the
    // fundamental, which a second oscillator would do only by running in parallel.
    double p = o.Step(hz);
    return (SineWave(p) + harmonic * SineWave(2 * p)) * AttackDecay(t, 0.002f, tau);
  });
}

// A two-operator FM bell.
Sound FmBell(float hz, float seconds, float tau, float ratio = 3.5f, float index = 2.5f) {
  Oscillator car, mod;
  return Render(seconds, [&](float t) {
    float env = AttackDecay(t, 0.002f, tau);
    // The modulation dies away faster than the loudness, at 0.6 of tau, so the tone starts bright
    // and ends close to a plain sine. A ratio that isn't a whole number, such as 3.5, puts the
    // sidebands off the harmonic series and sounds metallic.
    double m = SineWave(mod.Step(hz * ratio)) * index * ExpDecay(t, tau * 0.6f);
    // The index is in radians while oscillator phases are in cycles, hence the division by 2 *
    // kPi.
    return SineWave(car.Step(hz) + m / (2 * kPi)) * env;
  });
}

// A square-ish chiptune note through a gentle low-pass.
Sound Chip(float hz, float seconds, float length, float duty = 0.5f, float tau = 0.15f) {
  Oscillator o;
  OnePole lp;
  lp.Set(5000);
  return Render(seconds, [&](float t) {
    // After length, the level reached there is multiplied by a 20 ms decay, so the note ends
    // without a step. The buffer has to outlast length to hold that tail: 0.12 s with a length of
    // 0.05 leaves 3.5 time constants, down to about 3%.
    float env = t < length ? AttackDecay(t, 0.003f, tau) : AttackDecay(length, 0.003f, tau) * ExpDecay(t - length, 0.02f);
    // A pulse wave's mean is 2 * duty - 1; without it the note sits centred.
    return lp.Process(SquareWave(o.Step(hz), duty) - (2 * duty - 1)) * env;
  });
}

// A voice through two formant band-passes (vowel), with a glottal saw source.
struct Voice {
  Oscillator osc;
  Biquad f1{Biquad::Type::BandPass}, f2{Biquad::Type::BandPass}, f3{Biquad::Type::BandPass};
  // The filters are tuned once here, with higher formants getting a narrower band. Step then
  // changes only the pitch, so the vowel stays put while the voice glides.
  Voice(float formant1, float formant2, float formant3 = 2600) {
    f1.Set(formant1, 6);
    f2.Set(formant2, 8);
    f3.Set(formant3, 10);
  }
  float Step(float hz, float breath, Noise& n) {
    // The same source feeds the three filters side by side. The noise generator belongs to the
    // caller, so each step also advances the sequence that the caller draws from.
    float src = SawWave(osc.Step(hz)) + breath * n.White();
    return 1.6f * f1.Process(src) + 1.1f * f2.Process(src) + 0.5f * f3.Process(src);
  }
};

void Add(Sound& dst, const Sound& src, float at, float gain) { MixInto(dst, src, at, gain); }

// ------------------------------------------------------------------ effects

Sound ButtonClick(float secs) {
  Oscillator a, b;
  Noise n(11);
  Biquad hp(Biquad::Type::HighPass);
  hp.Set(3000, 0.7f);
  return Render(secs, [&](float t) {
    // Both partials follow this falling pitch, the second a fifth higher. The noise click fades
    // nine times faster than the tone and so marks only the onset.
    float f = Glide(t, 1800, 950, 0.03f);
    float tone = (SineWave(a.Step(f)) + 0.3f * SineWave(b.Step(f * 1.5f))) * ExpDecay(t, 0.018f);
    float click = hp.Process(n.White()) * ExpDecay(t, 0.002f);
    return 0.8f * tone + 0.5f * click;
  });
}

Sound PressButton(float secs) {
  Oscillator o;
  return Render(secs, [&](float t) {
    // The pitch is still rising while the level falls: at 50 ms the glide arrives at 720 Hz with
    // the envelope already near 0.31.
    float f = Glide(t, 260, 720, 0.05f);
    return (SineWave(o.Step(f)) + 0.25f * TriangleWave(o.phase * 2)) * AttackDecay(t, 0.003f, 0.04f);
  });
}

Sound ProgressBar(float secs) {
  Sound s = MakeMono(secs);
  // Semitone steps of a major scale, ten notes up from MIDI 72 to 88. They start 0.09 s apart, so
  // the last begins at 0.81 s, and Add drops what runs past the end of the buffer.
  const int scale[] = {0, 2, 4, 5, 7, 9, 11, 12, 14, 16};
  for (int i = 0; i < 10; ++i) Add(s, Chip(NoteHz(72 + scale[i]), 0.12f, 0.05f, 0.25f, 0.04f), i * 0.09f, 0.5f);
  Oscillator o;
  // The glide takes the whole length, so this layer climbs its one octave at a pace set by secs,
  // while the notes above keep fixed times.
  Sound under = Render(secs, [&](float t) { return SineWave(o.Step(Glide(t, 330, 660, secs))) * FadeEdges(t, secs, 0.05f, 0.3f); });
  Add(s, under, 0, 0.25f);
  return s;
}

Sound Hit2(float secs) {
  Oscillator thump;
  Noise n(21);
  Biquad bp(Biquad::Type::BandPass);
  bp.Set(1800, 0.8f);
  return Render(secs, [&](float t) {
    float body = SineWave(thump.Step(Glide(t, 170, 45, 0.12f))) * AttackDecay(t, 0.001f, 0.07f);
    // The band-pass removes much of the noise's energy, so the factor of 3 brings the slap back
    // up. SoftClip then holds the sum within -1..1.
    float slap = bp.Process(n.White()) * ExpDecay(t, 0.025f) * 3.0f;
    return SoftClip(1.4f * body + slap);
  });
}

Sound MissHit(float secs) {
  Noise n(31);
  Biquad bp(Biquad::Type::BandPass);
  return Render(secs, [&](float t) {
    float u = t / secs;
    // Time is given as a fraction of the sound, so the glide lengths 0.45 and 0.55 add up to 1.
    // The second glide starts at the 2400 Hz where the first one ends, which keeps the sweep
    // continuous.
    float centre = u < 0.45f ? Glide(u, 400, 2400, 0.45f) : Glide(u - 0.45f, 2400, 700, 0.55f);
    bp.Set(centre, 1.4f);
    return bp.Process(n.White()) * Bell(t, secs * 0.95f) * 3.0f;
  });
}

Sound Kus(float secs) {
  Sound s = MakeMono(secs);
  for (int k = 0; k < 2; ++k) {
    // A new seed and a lower cutoff for the second chomp keep it from being a plain repeat. It
    // starts at 0.13 s while the first lasts 0.2 s, so the two overlap.
    Noise n(41 + k);
    Biquad lp(Biquad::Type::LowPass);
    lp.Set(2600 - k * 600, 0.9f);
    Oscillator o;
    Sound chomp = Render(0.2f, [&](float t) {
      // One draw supplies the noise and another gates it: a value above 0.2 comes up about 40% of
      // the time and passes at full level, the rest at a quarter. This makes the crunch grainy.
      float crunch = lp.Process(n.White() * (n.White() > 0.2f ? 1.0f : 0.25f)) * ExpDecay(t, 0.035f) * 2.2f;
      float thud = SineWave(o.Step(Glide(t, 140, 70, 0.08f))) * ExpDecay(t, 0.05f);
      return SoftClip(crunch + thud);
    });
    Add(s, chomp, k * 0.13f, k ? 0.8f : 1.0f);
  }
  return s;
}

Sound Hit(float secs) {
  Oscillator o;
  Noise n(51);
  Biquad lp(Biquad::Type::LowPass);
  lp.Set(900, 0.8f);
  return Render(secs, [&](float t) {
    float body = SineWave(o.Step(Glide(t, 120, 40, 0.15f))) * AttackDecay(t, 0.002f, 0.09f);
    float smack = lp.Process(n.White()) * ExpDecay(t, 0.04f) * 2.5f;
    // Doubling before SoftClip drives the sum into saturation, which thickens the hit while still
    // keeping it inside -1..1.
    return SoftClip(2.0f * (body + smack));
  });
}

Sound ElectricShock(float secs) {
  Oscillator a, b;
  Noise n(61);
  Biquad hp(Biquad::Type::HighPass), bp(Biquad::Type::BandPass);
  hp.Set(250, 0.7f);
  bp.Set(4500, 1.5f);
  float gate = 1, hold = 0;
  return Render(secs, [&](float t) {
    // hold counts down in seconds and starts at 0, so the first sample already draws a gate level.
    // Each level then lasts 8 to 30 ms, which makes the buzz stutter irregularly; the crackle is
    // not gated by it.
    hold -= 1.0f / kRate;
    if (hold <= 0) {
      gate = n.Uniform(0.2f, 1.0f);
      hold = n.Uniform(0.008f, 0.03f);
    }
    // The saw wanders between 102 and 118 Hz seven times a second over a steady square an octave
    // below its centre.
    float buzz = 0.6f * SawWave(a.Step(110 + 8 * std::sin(2 * kPi * 7 * t))) + 0.4f * SquareWave(b.Step(55));
    float crackle = bp.Process(n.White()) * (n.White() > 0.6f ? 3.0f : 0.5f);
    return hp.Process(buzz * gate + crackle) * FadeEdges(t, secs, 0.01f, 0.2f);
  });
}

Sound PowerDown(float secs) {
  Oscillator o, sub;
  Biquad lp(Biquad::Type::LowPass);
  return Render(secs, [&](float t) {
    float f = Glide(t, 900, 45, secs);
    // The cutoff falls along with the pitch and stays at least four times above it, so the saw
    // keeps some harmonics all the way down. The sine an octave below is added after the filter
    // and is untouched by it.
    lp.Set(Glide(t, 4000, 180, secs), 2.0f);
    float v = lp.Process(SawWave(o.Step(f))) + 0.4f * SineWave(sub.Step(f / 2));
    return v * FadeEdges(t, secs, 0.01f, secs * 0.6f);
  });
}

Sound Fan(float secs) {
  // Rendered a little longer, then the tail is cross-faded over the head. The
  // blade and hum rates have whole cycles in the loop, so the seam is inaudible.
  const float fade = 0.15f;
  Noise n(71);
  Biquad bp(Biquad::Type::BandPass), lp(Biquad::Type::LowPass);
  bp.Set(650, 0.6f);
  lp.Set(2500, 0.7f);
  Oscillator hum, hum2;
  // Rounds to whole cycles per loop: for 1.4 s, 12.6 becomes 13, or about 9.29 Hz. The tail that
  // gets blended over the head then has the same phase as the head.
  const float bladeHz = std::round(9.0f * secs) / secs;  // about 9 blade passes a second, whole cycles per loop
  const float humHz = std::round(120.0f * secs) / secs;
  Sound s = Render(secs + fade, [&](float t) {
    float blade = 0.55f + 0.45f * std::sin(2 * kPi * bladeHz * t);
    float air = lp.Process(bp.Process(n.White())) * blade * 2.5f;
    float motor = 0.18f * SineWave(hum.Step(humHz)) + 0.07f * SineWave(hum2.Step(2 * humHz));
    return air + motor;
  });
  // Removes the extra fade again, bringing the result back to about secs. Other changes of length
  // after this point would break the seam.
  CrossfadeLoop(s, fade);
  return s;
}

Sound Explosion(float secs) {
  Noise n(81);
  Biquad lp(Biquad::Type::LowPass);
  Oscillator boom;
  return Render(secs, [&](float t) {
    lp.Set(Glide(t, 6000, 250, 0.9f), 0.8f);
    float roar = lp.Process(n.White()) * AttackDecay(t, 0.004f, 0.35f) * 2.5f;
    float sub = SineWave(boom.Step(Glide(t, 75, 28, 0.6f))) * AttackDecay(t, 0.003f, 0.3f);
    // Past 0.15 s a draw exceeds 0.985 about 0.75% of the time, or some 330 pops a second. Before
    // that the condition stops early and uses no draw.
    float crackle = (t > 0.15f && n.White() > 0.985f) ? n.White() * ExpDecay(t, 0.4f) : 0.0f;
    // The fade is applied after SoftClip, so it shapes the final level instead of being flattened
    // by the saturation.
    return SoftClip(1.5f * (roar + 1.2f * sub + crackle)) * FadeEdges(t, secs, 0.0f, 0.3f);
  });
}

Sound GlassBroke(float secs) {
  Sound s = MakeMono(secs);
  Noise n(91);
  for (int i = 0; i < 34; ++i) {
    // Squaring crowds the shards towards the start: a draw of 0.5 gives 0.075 s, so about half of
    // them fall in the first quarter of the 0.3 s spread.
    float start = std::pow(n.Uniform(0, 1), 2.0f) * 0.3f;
    float hz = n.Uniform(2500, 7500);
    float tau = n.Uniform(0.04f, 0.18f);
    // Six time constants bring a shard down to about 0.25%, so it can be cut there without a
    // click. The draws come in a fixed order, and moving one changes the whole pattern.
    Add(s, Pluck(hz, std::min(secs - start, tau * 6), tau, 0.0f), start, n.Uniform(0.15f, 0.5f));
  }
  Noise m(92);
  Biquad hp(Biquad::Type::HighPass);
  hp.Set(3500, 0.7f);
  Add(s, Render(0.2f, [&](float t) { return hp.Process(m.White()) * ExpDecay(t, 0.04f); }), 0, 1.2f);
  return s;
}

Sound MinusDoor(float secs) {
  Sound s = MakeMono(secs);
  // Builds one impact: a tone that drops to 65% of hz plus a shorter burst of noise around centre.
  // The calls below get higher, shorter and quieter, so a main blow is followed by two rattles.
  auto knock = [](uint32_t seed, float hz, float centre, float tau) {
    Oscillator o;
    Noise n(seed);
    Biquad bp(Biquad::Type::BandPass);
    bp.Set(centre, 1.2f);
    return Render(0.35f, [&](float t) {
      return SoftClip(1.5f * SineWave(o.Step(Glide(t, hz, hz * 0.65f, 0.1f))) * AttackDecay(t, 0.002f, tau) +
                      3.0f * bp.Process(n.White()) * ExpDecay(t, tau * 0.6f));
    });
  };
  Add(s, knock(101, 95, 480, 0.12f), 0, 1.0f);
  Add(s, knock(102, 160, 900, 0.05f), 0.13f, 0.45f);
  Add(s, knock(103, 140, 1100, 0.04f), 0.21f, 0.3f);
  return s;
}

Sound Elevator(float secs) {
  Sound s = MakeMono(secs);
  Add(s, FmBell(NoteHz(88), secs, 0.45f, 3.5f, 1.6f), 0, 0.9f);   // E6
  // Starts 0.25 s late and is shorter by the same amount, so both bells end together at secs.
  Add(s, FmBell(NoteHz(84), secs - 0.25f, 0.5f, 3.5f, 1.6f), 0.25f, 0.8f);  // C6
  Noise n(111);
  Biquad lp(Biquad::Type::LowPass);
  lp.Set(700, 0.7f);
  // The offset delays the swell: Bell returns 0 until 0.35 s, peaks at 0.8 s and is over at 1.25
  // s.
  Add(s, Render(secs, [&](float t) { return lp.Process(n.White()) * Bell(t - 0.35f, 0.9f) * 0.8f; }), 0, 1.0f);
  return s;
}

Sound ThrowHit(float secs) {
  Oscillator a, b;
  Noise n(121);
  Biquad bp(Biquad::Type::BandPass);
  bp.Set(2000, 1.0f);
  return Render(secs, [&](float t) {
    // The two frequencies are not in a whole-number ratio, so they sound like a struck object more
    // than a note, and the higher one dies first.
    float modes = SineWave(a.Step(420)) * ExpDecay(t, 0.05f) + 0.6f * SineWave(b.Step(1130)) * ExpDecay(t, 0.03f);
    return modes + 2.0f * bp.Process(n.White()) * ExpDecay(t, 0.01f);
  });
}

Sound HexPoof(float secs) {
  Sound s = MakeMono(secs);
  Noise n(131);
  Biquad bp(Biquad::Type::BandPass);
  Add(s, Render(secs, [&](float t) {
        // Retuned on each sample so the noise sweeps downwards; the filter's history carries over,
        // which keeps the sweep smooth.
        bp.Set(Glide(t, 3200, 450, 0.3f), 1.1f);
        return bp.Process(n.White()) * AttackDecay(t, 0.01f, 0.1f) * 3.0f;
      }), 0, 1.0f);
  const float notes[] = {79, 83, 86};
  for (int i = 0; i < 3; ++i) Add(s, Pluck(NoteHz(notes[i] + 12), 0.2f, 0.05f), 0.05f + i * 0.06f, 0.35f);
  return s;
}

Sound StaffCast(float secs) {
  const float chord[] = {69, 73, 76, 81};
  Oscillator o[4], shimmer;
  return Render(secs, [&](float t) {
    // One factor multiplies the whole chord, so it slides up a fifth with its intervals intact.
    // The 0.3% steps in the sum below detune the voices slightly against each other.
    float rise = Glide(t, 1.0f, 1.5f, secs);
    float v = 0;
    for (int i = 0; i < 4; ++i) v += SineWave(o[i].Step(NoteHz(chord[i]) * rise * (1 + 0.003f * i)));
    float trem = 0.7f + 0.3f * std::sin(2 * kPi * 12 * t);
    float sparkle = SineWave(shimmer.Step(NoteHz(93) * rise)) * (0.5f + 0.5f * std::sin(2 * kPi * 23 * t));
    // Four sines can add up to 4, so the factor of 0.25 brings the chord back to at most 1 before
    // the sparkle is added.
    return (0.25f * v * trem + 0.2f * sparkle) * FadeEdges(t, secs, 0.12f, 0.4f);
  });
}

Sound SuperFlick(float secs) {
  Noise n(141);
  Biquad bp(Biquad::Type::BandPass), lp(Biquad::Type::LowPass);
  Oscillator saw, boom;
  const float hitAt = 0.5f;
  return Render(secs, [&](float t) {
    float v = 0;
    // Each branch advances its own oscillator and filter, so the boom starts from phase zero at
    // the moment of impact. Only the noise generator runs through both.
    if (t < hitAt) {
      bp.Set(Glide(t, 300, 3200, hitAt), 1.2f);
      float swell = (t / hitAt) * (t / hitAt);
      v += (2.5f * bp.Process(n.White()) + 0.4f * SawWave(saw.Step(Glide(t, 100, 620, hitAt)))) * swell;
    } else {
      // Glides and envelopes after the hit count from the impact; with t they would already be
      // half spent.
      float u = t - hitAt;
      lp.Set(Glide(u, 5000, 300, 0.5f), 0.8f);
      v += 2.0f * lp.Process(n.White()) * AttackDecay(u, 0.002f, 0.15f);
      v += 1.5f * SineWave(boom.Step(Glide(u, 95, 32, 0.5f))) * AttackDecay(u, 0.002f, 0.25f);
    }
    return SoftClip(1.3f * v) * FadeEdges(t, secs, 0.0f, 0.2f);
  });
}

Sound Boss1Attack(float secs) {
  Oscillator a, b;
  Biquad lp(Biquad::Type::LowPass);
  return Render(secs, [&](float t) {
    float vib = 1 + 0.012f * std::sin(2 * kPi * 5.5f * t);
    // The envelope is used twice, opening the filter from 300 towards 1800 Hz and scaling the
    // output. Its release starts 0.25 s before the end and takes 0.22 s, so the horn is silent
    // just before the buffer stops.
    float env = Adsr(t, 0.08f, 0.12f, 0.8f, 0.22f, secs - 0.25f);
    lp.Set(300 + 1500 * env, 1.5f);
    float growl = 0.8f + 0.2f * std::sin(2 * kPi * 32 * t);
    // Both saws share the vibrato factor, so the fifth between 110 and 165 Hz stays in tune as it
    // wavers.
    float horn = SawWave(a.Step(110 * vib)) + 0.6f * SawWave(b.Step(165 * vib));
    return SoftClip(1.5f * lp.Process(horn) * growl) * env;
  });
}

// A run of "ha" syllables.
Sound Laugh(float secs, float pitch, int syllables, float spacing, uint32_t seed) {
  Sound s = MakeMono(secs);
  for (int k = 0; k < syllables; ++k) {
    Voice v(820, 1250);
    Noise n(seed + k);
    Biquad breath(Biquad::Type::BandPass);
    breath.Set(1500, 1.0f);
    // Each syllable is 6% lower than the one before: from 300 Hz, about 282, 265 and 249.
    float hz0 = pitch * std::pow(0.94f, static_cast<float>(k));
    float len = spacing * 0.7f;
    // With a spacing of 0.19 the voiced part lasts 0.133 s and the buffer 0.183 s, so a syllable
    // ends before the next one starts. FadeEdges returns 0 past len, leaving only the breath's
    // tail there.
    Sound syl = Render(len + 0.05f, [&](float t) {
      float h = breath.Process(n.White()) * ExpDecay(t, 0.02f) * 2.0f;
      float voiced = v.Step(hz0 * Glide(t, 1.0f, 0.85f, len), 0.1f, n) * FadeEdges(t, len, 0.02f, 0.05f);
      return h + voiced;
    });
    Add(s, syl, k * spacing, 1.0f);
  }
  return s;
}

Sound EnemyFall(float secs) {
  Voice v(760, 1180);
  Noise n(151);
  return Render(secs, [&](float t) {
    // The vibrato multiplies the falling pitch instead of adding to it, so its depth stays 2.5%
    // from top to bottom.
    float hz = Glide(t, 620, 240, secs) * (1 + 0.025f * std::sin(2 * kPi * 6 * t));
    return v.Step(hz, 0.15f, n) * FadeEdges(t, secs, 0.04f, 0.5f);
  });
}

Sound EnemyDamage(float secs) {
  Voice v(450, 820);
  Noise n(161);
  Oscillator o;
  return Render(secs, [&](float t) {
    // The grunt's pitch takes 0.2 s to fall, but its level decays with a time constant of 0.08 s,
    // so mainly the start of the drop is heard.
    float grunt = v.Step(Glide(t, 190, 120, 0.2f), 0.2f, n) * AttackDecay(t, 0.01f, 0.08f);
    float thud = SineWave(o.Step(Glide(t, 130, 60, 0.1f))) * ExpDecay(t, 0.05f);
    return grunt + 0.6f * thud;
  });
}

Sound ExtraKillIgnore(float secs) {
  const float partials[] = {880, 1370, 2210, 3120};
  const float taus[] = {0.12f, 0.08f, 0.06f, 0.04f};
  Oscillator o[4];
  return Render(secs, [&](float t) {
    float v = 0;
    // Higher partials are both weaker and shorter: the gains run 1, 0.71, 0.56 and 0.45, so the
    // ring darkens as it fades.
    for (int i = 0; i < 4; ++i) v += SineWave(o[i].Step(partials[i])) * ExpDecay(t, taus[i]) / (1 + i * 0.4f);
    return v;
  });
}

Sound ChickenDeath(float secs) {
  Oscillator car, mod;
  Biquad bp(Biquad::Type::BandPass);
  bp.Set(1400, 1.2f);
  return Render(secs, [&](float t) {
    // The pitch jumps from 1100 to 1300 Hz at 0.08 s. The gap below lowers the level from 0.07 to
    // 0.1 s, which hides the jump and splits the cry into two syllables.
    float hz = t < 0.08f ? Glide(t, 700, 1100, 0.08f) : Glide(t - 0.08f, 1300, 750, secs - 0.08f);
    float warble = 1 + 0.06f * std::sin(2 * kPi * 28 * t);
    float m = SineWave(mod.Step(hz * 0.5f)) * 1.5f;
    // A pulse with duty 0.35 has a mean of -0.3, so adding 0.3 centres it.
    float v = SquareWave(car.Step(hz * warble) + m / (2 * kPi), 0.35f) + 0.3f;
    float gap = (t > 0.07f && t < 0.1f) ? 0.2f : 1.0f;
    return (0.5f * v + 1.5f * bp.Process(v)) * gap * FadeEdges(t, secs, 0.01f, 0.15f);
  });
}

Sound SheepDeath(float secs) {
  Voice v(700, 1100);
  Noise n(171);
  return Render(secs, [&](float t) {
    float bleat = 1 + 0.05f * std::sin(2 * kPi * 9 * t);
    // Runs at the same 9 Hz and phase as the pitch wobble, so each bleat is highest where it is
    // loudest.
    float trem = 0.65f + 0.35f * std::sin(2 * kPi * 9 * t);
    return v.Step(Glide(t, 340, 300, secs) * bleat, 0.12f, n) * trem * FadeEdges(t, secs, 0.04f, 0.2f);
  });
}

Sound LevelButton(float secs) {
  Sound s = MakeMono(secs);
  // A click lasts 0.08 s and the second one is placed at 0.08 s, so they follow each other without
  // overlap, the second lower and softer.
  auto click = [](uint32_t seed, float hz) {
    Noise n(seed);
    Biquad bp(Biquad::Type::BandPass);
    bp.Set(3000, 1.2f);
    Oscillator o;
    return Render(0.08f, [&](float t) {
      return 2.0f * bp.Process(n.White()) * ExpDecay(t, 0.004f) + SineWave(o.Step(hz)) * ExpDecay(t, 0.012f);
    });
  };
  Add(s, click(181, 650), 0, 1.0f);
  Add(s, click(182, 420), 0.08f, 0.8f);
  return s;
}

Sound PickUp(float secs) {
  Sound s = MakeMono(secs);
  Add(s, Chip(NoteHz(88), 0.12f, 0.07f, 0.25f, 0.06f), 0, 0.6f);
  // Seven semitones above the first note, entering as that note's gate closes at 0.07 s. The bell
  // below starts at the same moment and adds shimmer to the top note.
  Add(s, Chip(NoteHz(95), secs - 0.07f, 0.1f, 0.25f, 0.08f), 0.07f, 0.6f);
  Add(s, FmBell(NoteHz(100), secs - 0.07f, 0.08f, 2.0f, 1.0f), 0.07f, 0.3f);
  return s;
}

Sound Coin(float secs) {
  Sound s = MakeMono(secs);
  // With a time constant of 0.2 s this note has barely faded when the higher one takes over at
  // 0.07 s, so the two read as one quick upward step.
  Add(s, Chip(NoteHz(83), 0.08f, 0.07f, 0.5f, 0.2f), 0, 0.6f);
  Add(s, Chip(NoteHz(88), secs - 0.07f, 0.05f, 0.5f, 0.07f), 0.07f, 0.6f);
  return s;
}

Sound Reward(float secs) {
  Sound s = MakeMono(secs);
  const float notes[] = {72, 76, 79, 84};
  for (int i = 0; i < 4; ++i) {
    // The last note is held for 0.4 s against 0.09 s for the others, and the 0.3 s added to the
    // buffer gives the chip tone room to die away.
    float len = i == 3 ? 0.4f : 0.09f;
    Add(s, Chip(NoteHz(notes[i]), std::min(secs - i * 0.1f, len + 0.3f), len, 0.25f, 0.25f), i * 0.1f, 0.45f);
    Add(s, Pluck(NoteHz(notes[i] + 12), std::min(secs - i * 0.1f, 0.5f), 0.15f), i * 0.1f, 0.25f);
  }
  // A short echo.
  Sound echo = s;
  // The copy is needed: mixing s into itself would read samples it had just written and pile up
  // further echoes.
  Add(s, echo, 0.12f, 0.3f);
  return s;
}

Sound Unlock(float secs) {
  Sound s = MakeMono(secs);
  const float notes[] = {79, 84, 88, 91};
  // Each bell starts 0.06 s after the previous one and is shortened to match, so they build up a
  // chord that ends together.
  for (int i = 0; i < 4; ++i) Add(s, FmBell(NoteHz(notes[i]), secs - i * 0.06f, 0.35f, 2.0f, 1.2f), i * 0.06f, 0.4f);
  return s;
}

Sound LevelComplete(float secs) {
  Sound s = MakeMono(secs);
  const float run[] = {72, 76, 79};
  for (int i = 0; i < 3; ++i) Add(s, Chip(NoteHz(run[i]), 0.2f, 0.1f, 0.25f, 0.2f), i * 0.12f, 0.4f);
  // The three run notes start at 0, 0.12 and 0.24 s, so 0.36 s is the next beat of the same pulse.
  // The chord and the bass below both enter there.
  for (float n : {84.f, 79.f, 76.f}) Add(s, Chip(NoteHz(n), secs - 0.36f, 0.7f, 0.5f, 0.6f), 0.36f, 0.25f);
  Oscillator bass;
  Add(s, Render(secs - 0.36f, [&](float t) {
        return TriangleWave(bass.Step(NoteHz(48))) * Adsr(t, 0.01f, 0.2f, 0.6f, 0.3f, 0.7f);
      }), 0.36f, 0.5f);
  return s;
}

Sound LevelFailed(float secs) {
  Sound s = MakeMono(secs);
  const float notes[] = {67, 66, 65, 64};
  for (int i = 0; i < 4; ++i) {
    Oscillator o;
    Biquad lp(Biquad::Type::LowPass);
    float len = i == 3 ? 0.38f : 0.17f;
    Add(s, Render(len + 0.15f, [&](float t) {
          float vib = i == 3 ? 1 + 0.02f * std::sin(2 * kPi * 6 * t) : 1.0f;
          float env = Adsr(t, 0.02f, 0.05f, 0.8f, 0.12f, len);
          // The filter follows the envelope and also swings three times a second, with the factor
          // moving between 0.2 and 1. The cutoff thus stays between 300 and 2100 Hz, giving a wah
          // on the falling notes.
          lp.Set(300 + 1800 * env * (0.6f + 0.4f * std::sin(2 * kPi * 3 * t)), 3.0f);
          return lp.Process(SawWave(o.Step(NoteHz(notes[i] - 12) * vib))) * env;
        }), i * 0.2f, 0.8f);
  }
  return s;
}

// ------------------------------------------------------------------- music

// Mixes a mono part into a stereo buffer with a pan (-1 left .. 1 right),
// wrapping past the end so the loop is seamless.
void MixPan(Sound& dst, const Sound& src, float at, float gain, float pan) {
  // The squares of both gains add up to gain squared, so loudness holds steady across the stereo
  // field: at the centre each side gets about 0.71 of it.
  float l = gain * std::sqrt(0.5f * (1 - pan)), r = gain * std::sqrt(0.5f * (1 + pan));
  const long frames = static_cast<long>(dst.Frames());
  long start = std::lround(at * kRate);
  for (size_t f = 0; f < src.Frames(); ++f) {
    // A single remainder is enough because callers pass start times of zero or more. dst must be
    // stereo and not empty, as the indexing below assumes two channels.
    long target = (start + static_cast<long>(f)) % frames;
    dst.samples[static_cast<size_t>(target) * 2] += src.samples[f] * l;
    dst.samples[static_cast<size_t>(target) * 2 + 1] += src.samples[f] * r;
  }
}

Sound Music(float secs) {
  // 120 beats per minute, eight bars of four beats: exactly 16 s.
  const float beat = 0.5f, bar = 4 * beat;
  // For 16 s this gives 8 bars of 2 s. The tables are indexed modulo 8, so a longer piece repeats
  // the progression and the lead.
  const int bars = static_cast<int>(std::lround(secs / bar));
  Sound s = MakeStereo(secs);
  // I - V - vi - IV, twice; chord roots as MIDI notes and their triads.
  const int roots[] = {48, 43, 45, 41, 48, 43, 45, 41};
  const int thirds[] = {4, 4, 3, 4, 4, 4, 3, 4};
  // A bouncy lead on the C major pentatonic, eighth notes; -1 is a rest.
  const int lead[8][8] = {
      {76, -1, 79, 76, 74, -1, 72, -1}, {74, -1, 79, -1, 74, 72, 71, -1}, {72, -1, 76, 72, 69, -1, 72, 74},
      {72, -1, 69, -1, 65, 67, 69, -1}, {76, 79, 81, 79, 76, -1, 74, 72}, {74, -1, 71, 74, 79, -1, 74, -1},
      {76, -1, 72, 76, 81, 79, 76, -1}, {77, -1, 76, 74, 72, -1, 74, -1}};
  for (int b = 0; b < bars; ++b) {
    float t0 = b * bar;
    int root = roots[b % 8];
    // Root, third and fifth, an octave above the table's root: 48 with a third of 4 gives 60, 64
    // and 67.
    int chord[3] = {root + 12, root + 12 + thirds[b % 8], root + 19};
    // Pad: soft detuned saws, one per chord tone, spread left and right.
    for (int i = 0; i < 3; ++i) {
      for (float detune : {-0.08f, 0.08f}) {
        Oscillator o;
        Biquad lp(Biquad::Type::LowPass);
        lp.Set(1100, 0.7f);
        float hz = NoteHz(chord[i] + detune);
        // The note is released at 1.9 s and fades until 2.2 s, overlapping the next bar by 0.2 s.
        // In the last bar MixPan wraps that tail to the start, which joins the loop.
        Sound pad = Render(bar + 0.3f, [&](float t) { return lp.Process(SawWave(o.Step(hz))) * Adsr(t, 0.25f, 0.3f, 0.7f, 0.3f, bar - 0.1f); });
        MixPan(s, pad, t0, 0.05f, detune < 0 ? -0.6f : 0.6f);
      }
    }
    // Bass: eighth notes, root with an octave jump.
    for (int e = 0; e < 8; ++e) {
      // The fourth and eighth notes jump up an octave: for a root of 48 the line plays 36, with 48
      // at those two places.
      int note = root - 12 + ((e == 3 || e == 7) ? 12 : 0);
      MixPan(s, Chip(NoteHz(note), 0.3f, beat * 0.45f, 0.25f, 0.2f), t0 + e * beat / 2, 0.22f, 0.0f);
    }
    // Arpeggio: sixteenth-note plucks over the chord.
    for (int k = 0; k < 16; ++k) {
      // Each fourth pluck takes the third, and the others cycle through the chord by k % 3. The
      // first eight indices are 0, 1, 2, 1, 1, 2, 0, 1, so the pattern doesn't simply repeat every
      // three notes.
      int note = chord[(k % 4 == 3) ? 1 : k % 3] + 12;
      MixPan(s, Pluck(NoteHz(note), 0.25f, 0.06f, 0.1f), t0 + k * beat / 4, 0.06f, (k % 2) ? 0.5f : -0.5f);
    }
    // Lead.
    for (int e = 0; e < 8; ++e)
      if (lead[b % 8][e] > 0)
        MixPan(s, Chip(NoteHz(lead[b % 8][e]), 0.4f, beat * 0.42f, 0.3f, 0.25f), t0 + e * beat / 2, 0.14f, 0.1f);
    // Drums: kick on 1 and 3, snare on 2 and 4, hats on the eighths.
    for (int q = 0; q < 4; ++q) {
      float tq = t0 + q * beat;
      if (q % 2 == 0) {
        Oscillator o;
        MixPan(s, Render(0.3f, [&](float t) { return SineWave(o.Step(Glide(t, 130, 45, 0.08f))) * AttackDecay(t, 0.001f, 0.1f); }),
               tq, 0.5f, 0.0f);
      } else {
        // The seed depends on bar and beat, so no two snares use the same noise yet each render is
        // identical. The hats start at 500 and stay clear of these values for eight bars.
        Noise n(200 + b * 4 + q);
        Biquad bp(Biquad::Type::BandPass);
        bp.Set(1900, 0.8f);
        Oscillator o;
        MixPan(s, Render(0.25f, [&](float t) {
                 return 2.0f * bp.Process(n.White()) * ExpDecay(t, 0.07f) + 0.5f * SineWave(o.Step(185)) * ExpDecay(t, 0.05f);
               }), tq, 0.25f, 0.1f);
      }
    }
    for (int e = 0; e < 8; ++e) {
      Noise n(500 + b * 8 + e);
      Biquad hp(Biquad::Type::HighPass);
      hp.Set(7000, 0.7f);
      // Even eighths fall on the beat and are louder, 0.1 against 0.06, which gives the hats their
      // pulse.
      MixPan(s, Render(0.06f, [&](float t) { return hp.Process(n.White()) * ExpDecay(t, 0.015f); }), t0 + e * beat / 2,
             e % 2 ? 0.06f : 0.1f, -0.3f);
    }
  }
  return s;
}

}  // namespace

// Twelve semitones double the frequency: 69 gives 440 and 81 gives 880. Fractions are valid, and
// the pad relies on this to detune its saws by 0.08 of a semitone.
float NoteHz(float midi) { return 440.0f * std::pow(2.0f, (midi - 69.0f) / 12.0f); }

Recipes AllRecipes() {
  // The names are separate from the function names and sometimes differ, as with Explosion3, so
  // renaming a function leaves its key alone. Laugh needs more than a length, so a lambda fixes
  // its pitch, syllable count, spacing and seed.
  return {
      {"ButtonClick", ButtonClick},
      {"ProgressBar", ProgressBar},
      {"PressButton", PressButton},
      {"Hit2", Hit2},
      {"MissHit", MissHit},
      {"Kus", Kus},
      {"Hit", Hit},
      {"ElectricShock2", ElectricShock},
      {"PowerDown", PowerDown},
      {"Fan", Fan},
      {"Explosion3", Explosion},
      {"GlassBroke", GlassBroke},
      {"MinusDoor2", MinusDoor},
      {"Elevator", Elevator},
      {"ThrowHit", ThrowHit},
      {"HexPoof", HexPoof},
      {"StaffCast", StaffCast},
      {"SuperFlick2", SuperFlick},
      {"Boss1Attack", Boss1Attack},
      {"ThrowLaugh", [](float s) { return Laugh(s, 300, 4, 0.19f, 191); }},
      {"EnemyFall", EnemyFall},
      {"EnemyDamage", EnemyDamage},
      {"ExtraKillIgnore", ExtraKillIgnore},
      {"ChickenDeath", ChickenDeath},
      {"SheepDeath", SheepDeath},
      {"LevelButton", LevelButton},
      {"PickUp", PickUp},
      {"Coin", Coin},
      {"Reward", Reward},
      {"Unlock", Unlock},
      {"LevelComplete", LevelComplete},
      {"LevelFailed", LevelFailed},
      {"Music", Music},
  };
}

}  // namespace flick::sounds
