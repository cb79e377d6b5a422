#include "foundation/SoundRecipes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <future>
#include <system_error>

#include "engine/audio/AudioClip.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "foundation/SoundBank.h"

// The build's hash of the code that makes the clips (this file, the random generator and the
// 16-bit conversion), set by CMake: a cached clip made by other code is never played.
#ifndef BRACKWING_SOUND_RECIPES_HASH
#define BRACKWING_SOUND_RECIPES_HASH "unversioned"
#endif

namespace {

constexpr float c_Pi = 3.14159265f;
constexpr float c_TwoPi = 6.28318531f;
constexpr float c_Rate = static_cast<float>(SoundRecipes::c_SampleRate);

using Gen = engine::Random::Generator;

// --- Building blocks ------------------------------------------------------------------------------

// A mono buffer being written. `wrap` sends what runs past the end round to the start, so a loop
// written note by note has no gap where it joins.
struct Track {
  // The length is rounded to the nearest sample and the buffer starts at zero, which Add relies on
  // because it sums into what is there.
  explicit Track(float seconds, bool wrapAround = false)
      : s(static_cast<std::size_t>(std::lround(seconds * c_Rate))), wrap(wrapAround) {}
  int Size() const { return static_cast<int>(s.size()); }
  // Mixes rather than overwrites, so overlapping sounds simply add up. In a one-shot track
  // whatever runs past the end is dropped. In a wrapping track, which must hold at least one
  // sample for the modulo, index Size() + 5 lands on sample 5.
  void Add(int i, float v) {
    if (i < 0) return;
    if (i >= Size()) {
      if (!wrap) return;
      i %= Size();
    }
    s[static_cast<std::size_t>(i)] += v;
  }
  std::vector<float> s;
  bool wrap;
};

int Samples(float seconds) { return static_cast<int>(std::lround(seconds * c_Rate)); }
float Noise(Gen& gen) { return gen.Range(-1.0f, 1.0f); }
// Rises over `attack` seconds, then falls away with time constant `tau`.
float AttackDecay(float t, float attack, float tau) {
  if (t < 0.0f) return 0.0f;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / tau);
}

// --- Fast oscillators -----------------------------------------------------------------------------
// A sin or exp call for every sample of every voice was most of what the recipes cost (a tenth of
// a second for the march). These give the same values, to well below a 16-bit step, for a few
// multiplications: a polynomial sine of the phase, and an exponential fall as one multiplication
// per sample. They work in double so that a fall or a phase carried over a whole clip does not drift.

constexpr double c_RateD = SoundRecipes::c_SampleRate;

// sin(2π·turns) for turns in [0, 1): folded onto a quarter turn, then the Taylor series to the
// 15th power (error below 1e-11 on ±π/2).
inline double SinTurns(double turns) {
  double q = turns - 0.5;  // sin(2π·turns) = −sin(2π·q), q in [−0.5, 0.5)
  if (q > 0.25) {
    q = 0.5 - q;
  } else if (q < -0.25) {
    q = -0.5 - q;
  }
  const double a = 6.283185307179586 * q;
  const double a2 = a * a;
  // ±1/3!, 1/5!, … 1/15!, highest first.
  static constexpr double c_Terms[] = {-1.0 / 1307674368000.0, 1.0 / 6227020800.0, -1.0 / 39916800.0, 1.0 / 362880.0,
                                       -1.0 / 5040.0,          1.0 / 120.0,        -1.0 / 6.0};
  double poly = c_Terms[0];
  for (std::size_t k = 1; k < std::size(c_Terms); ++k) poly = c_Terms[k] + a2 * poly;
  return -a * (1.0 + a2 * poly);
}

// sin(2π·hz·t) at t = 0, 1/rate, 2/rate, …: a phase carried in turns.
struct Tone {
  explicit Tone(double hz) : step(hz / c_RateD) {}
  float Next() {
    const double out = SinTurns(phase);
    phase += step;
    if (phase >= 1.0) phase -= 1.0;
    return static_cast<float>(out);
  }
  double phase = 0.0, step;
};

// exp(−(t − from)/tau) at consecutive samples from the one at `firstSample` on: one exp per voice,
// then a multiplication per sample.
struct Fall {
  Fall() = default;
  Fall(int firstSample, double from, double tau) { Start(firstSample, from, tau); }
  void Start(int firstSample, double from, double tau) {
    value = std::exp(-(static_cast<double>(firstSample) / c_RateD - from) / tau);
    factor = std::exp(-1.0 / (c_RateD * tau));
  }
  float Next() {
    const double out = value;
    value *= factor;
    return static_cast<float>(out);
  }
  double value = 0.0, factor = 0.0;
};

// AttackDecay(i / rate, attack, tau) for i = 0, 1, 2, … in turn.
struct AttackDecayEnv {
  AttackDecayEnv(float attackSeconds, float tauSeconds) : attack(attackSeconds), tau(tauSeconds) {}
  float Next() {
    const int i = index++;
    const float x = static_cast<float>(i) / c_Rate;
    if (x < attack) return x / attack;
    if (!falling) {
      fall.Start(i, attack, tau);
      falling = true;
    }
    return fall.Next();
  }
  float attack, tau;
  int index = 0;
  bool falling = false;
  Fall fall;
};

float Midi(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

// One-pole smoother: each step moves `y` the fraction `a` of the way to the input. The default `a`
// of 1 passes the input through until Set is called.
struct LowPass {
  float a = 1.0f, y = 0.0f;
  // The cutoff is held to 0.45 of the sample rate, just under the highest frequency the rate can
  // carry.
  void Set(float hz) { a = 1.0f - std::exp(-c_TwoPi * std::min(hz, c_Rate * 0.45f) / c_Rate); }
  float Step(float x) { return y += a * (x - y); }
};
// Returns what the low-pass leaves out: the input minus its smoothed copy.
struct HighPass {
  LowPass lp;
  void Set(float hz) { lp.Set(hz); }
  float Step(float x) { return x - lp.Step(x); }
};
// Chamberlin state-variable filter; kept below about a sixth of the rate, where it is stable.
struct Svf {
  // `low` and `band` are the running state, `f` and `q` the settings. Set leaves the state alone,
  // so the cutoff can be swept in the middle of a sound without a jump.
  float low = 0.0f, band = 0.0f, f = 0.1f, q = 1.0f;
  void Set(float hz, float resonance) {
    f = 2.0f * std::sin(c_Pi * std::clamp(hz, 20.0f, 7000.0f) / c_Rate);
    // `q` is the damping, the inverse of resonance: a resonance of 2.5 gives 0.4, which rings
    // longer. The floor of 0.5 limits the damping to 2.
    q = 1.0f / std::max(resonance, 0.5f);
  }
  void Step(float x) {
    // The order matters: `low` moves by the previous `band`, and the new `low` is then used for
    // `high`, which drives the new `band`.
    low += f * band;
    const float high = x - low - q * band;
    band += f * high;
  }
  // Band and Low each advance the filter by a whole sample, so call just one of them per sample on
  // a given instance.
  float Band(float x) { return Step(x), band; }
  float Low(float x) { return Step(x), low; }
};

float PolyBlep(float t, float dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0f;
  }
  if (t > 1.0f - dt) {
    t = (t - 1.0f) / dt;
    return t * t + t + t + 1.0f;
  }
  return 0.0f;
}
// Band-limited sawtooth; `phase` 0..1.
struct Saw {
  double phase = 0.0;
  float Step(float hz) {
    const float dt = std::clamp(hz / c_Rate, 1e-6f, 0.45f);
    phase += dt;
    if (phase >= 1.0) phase -= 1.0;
    const float p = static_cast<float>(phase);
    return 2.0f * p - 1.0f - PolyBlep(p, dt);
  }
};
struct Sine {
  double phase = 0.0;
  float Step(float hz) {
    phase += hz / c_Rate;
    if (phase >= 1.0) phase -= 1.0;
    return static_cast<float>(SinTurns(phase));
  }
};

// A ringing partial (bells, brass shells, metal): sine at `hz` fading with `tau`.
void Ping(Track& t, float at, float hz, float amp, float tau) {
  const int start = Samples(at);
  const int n = Samples(tau * 7.0f);
  Tone tone(hz);
  AttackDecayEnv env(0.001f, tau);
  for (int i = 0; i < n; ++i) t.Add(start + i, amp * tone.Next() * env.Next());
}
// A noise burst through a band-pass at `hz`.
void Burst(Track& t, Gen& gen, float at, float seconds, float hz, float resonance, float amp, float tau) {
  Svf svf;
  svf.Set(hz, resonance);
  const int start = Samples(at);
  const int n = Samples(seconds);
  AttackDecayEnv env(0.0015f, tau);
  for (int i = 0; i < n; ++i) t.Add(start + i, amp * svf.Band(Noise(gen)) * env.Next());
}
// A falling sine: the body of a thump or a drum.
void Thump(Track& t, float at, float fromHz, float toHz, float sweepTau, float amp, float tau) {
  Sine osc;
  const int start = Samples(at);
  const int n = Samples(tau * 6.0f);
  Fall sweep(0, 0.0, sweepTau);
  AttackDecayEnv env(0.002f, tau);
  for (int i = 0; i < n; ++i) {
    const float hz = toHz + (fromHz - toHz) * sweep.Next();
    t.Add(start + i, amp * osc.Step(hz) * env.Next());
  }
}
// A brass note: bright sawtooth whose filter opens with the breath, a little scoop up to pitch
// at the start and a late, gentle vibrato.
void Brass(Track& t, float at, float seconds, float note, float amp, float brightness = 1.0f) {
  Saw a, b;
  Svf svf;
  const float hz = Midi(note);
  const int start = Samples(at);
  const float release = 0.06f;
  const int n = Samples(seconds + release);
  Fall breath;  // the swell settling after the attack
  bool breathing = false;
  Fall scoopFall(0, 0.0, 0.02);
  Tone wobble(5.5f);
  for (int i = 0; i < n; ++i) {
    const float x = static_cast<float>(i) / c_Rate;
    float env = 0.0f;
    if (x < 0.025f) {
      env = x / 0.025f;
    } else {
      if (!breathing) {
        breath.Start(i, 0.025f, 0.08f);
        breathing = true;
      }
      env = 0.78f + 0.22f * breath.Next();
    }
    if (x > seconds) env *= std::max(0.0f, 1.0f - (x - seconds) / release);
    const float scoop = 1.0f - 0.03f * scoopFall.Next();
    const float vibrato = 1.0f + 0.004f * std::min(1.0f, x / 0.4f) * wobble.Next();
    const float f = hz * scoop * vibrato;
    if (i % 16 == 0) svf.Set(hz * (1.2f + 5.0f * env * brightness), 0.9f);  // the breath moves slowly
    const float v = svf.Low(0.7f * a.Step(f) + 0.3f * b.Step(f * 1.003f));
    t.Add(start + i, amp * env * v);
  }
}
// A snare is the drum's body and the rattle of its wires; only the rattle draws noise.
void SnareBody(Track& t, float at, float amp) { Thump(t, at, 240.0f, 185.0f, 0.01f, amp * 0.5f, 0.035f); }
void SnareRattle(Track& t, Gen& gen, float at, float amp) {
  Burst(t, gen, at, 0.25f, 3200.0f, 0.7f, amp * 1.2f, 0.055f);
}
void Snare(Track& t, Gen& gen, float at, float amp) {
  SnareBody(t, at, amp);
  SnareRattle(t, gen, at, amp);
}
void BassDrum(Track& t, float at, float amp) { Thump(t, at, 110.0f, 52.0f, 0.03f, amp, 0.14f); }
void Cymbal(Track& t, Gen& gen, float at, float amp) {
  HighPass hp;
  hp.Set(5000.0f);
  const int start = Samples(at);
  const int n = Samples(1.6f);
  AttackDecayEnv env(0.002f, 0.35f);
  for (int i = 0; i < n; ++i) t.Add(start + i, amp * hp.Step(Noise(gen)) * env.Next());
}
// Filters the whole track in place.
void LowPassAll(Track& t, float hz) {
  LowPass lp;
  lp.Set(hz);
  for (float& v : t.s) v = lp.Step(v);
}
// Soft start and end, so a clip never starts or stops on a click.
void Taper(Track& t, float inSeconds, float outSeconds) {
  const int in = std::min(Samples(inSeconds), t.Size());
  const int out = std::min(Samples(outSeconds), t.Size());
  for (int i = 0; i < in; ++i) t.s[static_cast<std::size_t>(i)] *= static_cast<float>(i) / static_cast<float>(in);
  for (int i = 0; i < out; ++i) {
    t.s[static_cast<std::size_t>(t.Size() - 1 - i)] *= static_cast<float>(i) / static_cast<float>(out);
  }
}
// Fills `t` with a seamless loop of what `sample(seconds)` gives: rendered a crossfade longer than
// the loop, and the overlap blended into its start.
void RenderLoop(Track& t, float crossfadeSeconds, const std::function<float(float)>& sample) {
  const int n = t.Size();
  const int x = Samples(crossfadeSeconds);
  std::vector<float> r(static_cast<std::size_t>(n + x));
  for (int i = 0; i < n + x; ++i) r[static_cast<std::size_t>(i)] = sample(static_cast<float>(i) / c_Rate);
  for (int i = 0; i < n; ++i) {
    float v = r[static_cast<std::size_t>(i)];
    if (i < x) {
      const float w = static_cast<float>(i) / static_cast<float>(x);
      v = v * w + r[static_cast<std::size_t>(n + i)] * (1.0f - w);
    }
    t.s[static_cast<std::size_t>(i)] = v;
  }
}
void Normalise(Track& t, float peak) {
  float most = 0.0f;
  for (float v : t.s) most = std::max(most, std::abs(v));
  if (most <= 0.0f) return;
  const float gain = std::min(peak, SoundRecipes::c_MaxPeak) / most;
  for (float& v : t.s) v *= gain;
}

// --- Interface ------------------------------------------------------------------------------------

void Click(Track& t, Gen& gen) {
  Burst(t, gen, 0.0f, 0.02f, 2500.0f, 1.5f, 0.6f, 0.002f);
  Ping(t, 0.0f, 1800.0f, 0.3f, 0.004f);
  LowPassAll(t, 6000.0f);
}
void TypewriterKey(Track& t, Gen& gen) {
  Burst(t, gen, 0.0f, 0.03f, 3500.0f, 2.0f, 1.0f, 0.003f);     // the type bar striking
  Thump(t, 0.0f, 260.0f, 170.0f, 0.01f, 0.5f, 0.012f);         // the platen
  Burst(t, gen, 0.028f, 0.03f, 2200.0f, 2.5f, 0.35f, 0.004f);  // the key springing back
  Ping(t, 0.0f, 4100.0f, 0.08f, 0.01f);
}
// A blade drawn through air; `up` sweeps the hiss upward.
void KnifeSlash(Track& t, Gen& gen, bool up) {
  Svf svf;
  const int n = t.Size();
  for (int i = 0; i < n; ++i) {
    const float x = static_cast<float>(i) / c_Rate;
    const float p = x / (static_cast<float>(n) / c_Rate);
    // Equal ratios in equal times, which the ear takes as a steady sweep: 1200 to 6000 Hz going up
    // and the exact reverse going down, both passing about 2683 Hz halfway.
    const float hz = up ? 1200.0f * std::pow(5.0f, p) : 6000.0f * std::pow(0.2f, p);
    svf.Set(hz, 2.5f);
    t.Add(i, svf.Band(Noise(gen)) * AttackDecay(x, 0.05f, 0.06f));
  }
  Ping(t, 0.04f, up ? 3150.0f : 2750.0f, 0.05f, 0.05f);
  Ping(t, 0.04f, up ? 4720.0f : 4130.0f, 0.03f, 0.04f);
}
void Whoosh(Track& t, Gen& gen) {
  Svf svf;
  const int n = t.Size();
  for (int i = 0; i < n; ++i) {
    const float x = static_cast<float>(i) / c_Rate;
    const float p = x / (static_cast<float>(n) / c_Rate);
    // The squared sine is zero at both ends, so no Taper is needed. The exponential pulls the
    // loudest point forward from the middle to about 0.43 of the length.
    const float hump = std::pow(std::sin(c_Pi * p), 2.0f) * std::exp(-1.5f * p);
    // The filter peaks at 1650 Hz about 38% of the way in and is back at 350 Hz by 77%. The min
    // holds it there, as the sine would otherwise go negative.
    svf.Set(350.0f + 1300.0f * std::sin(c_Pi * std::min(1.0f, p * 1.3f)), 1.2f);
    t.Add(i, svf.Band(Noise(gen)) * hump);
  }
}

// --- Guns -----------------------------------------------------------------------------------------

void GunFire(Track& t, Gen& gen) {
  // Muzzle blast, the boom under it, then the bolt cycling.
  LowPass lp;
  lp.Set(5000.0f);
  AttackDecayEnv blast(0.0008f, 0.014f);
  for (int i = 0; i < Samples(0.08f); ++i) t.Add(i, lp.Step(Noise(gen)) * blast.Next());
  Thump(t, 0.0f, 160.0f, 55.0f, 0.015f, 0.9f, 0.035f);
  Burst(t, gen, 0.045f, 0.04f, 2600.0f, 3.0f, 0.35f, 0.004f);
  Burst(t, gen, 0.075f, 0.04f, 1900.0f, 3.0f, 0.3f, 0.005f);
  Ping(t, 0.045f, 1430.0f, 0.05f, 0.015f);
}
void BrassShells(Track& t, Gen& gen) {
  // Spent cases tinkling onto the turret floor: inharmonic partials of a small tube.
  const std::array<float, 5> when{0.0f, 0.07f, 0.13f, 0.185f, 0.26f};
  float amp = 0.35f;
  for (float at : when) {
    const float base = gen.Range(2600.0f, 3300.0f);
    Ping(t, at, base, amp, 0.03f);
    Ping(t, at, base * 2.32f, amp * 0.5f, 0.02f);
    Ping(t, at, base * 3.73f, amp * 0.25f, 0.012f);
    Burst(t, gen, at, 0.01f, 6000.0f, 2.0f, amp * 0.6f, 0.0015f);
    amp *= 0.7f;
  }
}
void BulletHits(Track& t, Gen& gen) {
  // Rounds tearing into our own airframe: sharp cracks and metal panels clanging.
  for (int hit = 0; hit < 7; ++hit) {
    const float at = 0.01f + 0.065f * static_cast<float>(hit) + gen.Range(0.0f, 0.025f);
    const float amp = gen.Range(0.6f, 1.0f);
    Burst(t, gen, at, 0.08f, gen.Range(1200.0f, 2400.0f), 1.2f, amp, 0.01f);
    const float panel = gen.Range(600.0f, 950.0f);
    Ping(t, at, panel, amp * 0.25f, 0.05f);
    Ping(t, at, panel * 1.71f, amp * 0.15f, 0.035f);
    Ping(t, at, panel * 2.93f, amp * 0.08f, 0.02f);
    Thump(t, at, 180.0f, 90.0f, 0.01f, amp * 0.3f, 0.02f);
  }
}

// --- Explosions and rockets -----------------------------------------------------------------------

// A bass thump with a rolling body and a crackling tail; `variant` moves pitch and timing.
void Explosion(Track& t, Gen& gen, int variant) {
  const float pitch = 1.0f + 0.12f * static_cast<float>(variant - 1);
  Thump(t, 0.0f, 95.0f * pitch, 32.0f * pitch, 0.12f, 1.0f, 0.35f);
  Svf body;
  const int n = t.Size();
  Fall closing(0, 0.0, 0.18);
  AttackDecayEnv env(0.004f, 0.45f + 0.1f * static_cast<float>(variant));
  for (int i = 0; i < n; ++i) {
    body.Set(200.0f + 2400.0f * pitch * closing.Next(), 0.8f);
    t.Add(i, 0.9f * body.Low(Noise(gen)) * env.Next());
  }
  // Crackle: burning debris popping, thinning out.
  for (int pop = 0; pop < 60; ++pop) {
    const float at = 0.12f + std::pow(gen.Value(), 1.8f) * (static_cast<float>(n) / c_Rate - 0.3f);
    const float amp = 0.25f * std::exp(-at / 0.9f) * gen.Range(0.4f, 1.0f);
    Burst(t, gen, at, 0.02f, gen.Range(1500.0f, 5000.0f), 1.5f, amp, 0.002f);
  }
  Taper(t, 0.0f, 0.3f);
}
void RocketLaunch(Track& t, Gen& gen) {
  Burst(t, gen, 0.0f, 0.1f, 900.0f, 1.0f, 0.8f, 0.02f);  // ignition pop
  Svf roar;
  LowPass rumble;
  rumble.Set(180.0f);
  Sine whistle;
  const int n = t.Size();
  for (int i = 0; i < n; ++i) {
    const float x = static_cast<float>(i) / c_Rate;
    const float env = AttackDecay(x - 0.02f, 0.08f, 0.6f);
    roar.Set(700.0f + 600.0f * std::exp(-x / 0.4f), 0.8f);
    const float noise = Noise(gen);
    const float v = 0.8f * roar.Band(noise) + 1.6f * rumble.Step(noise) + 0.05f * whistle.Step(1900.0f - 500.0f * x);
    t.Add(i, v * env);
  }
  Taper(t, 0.0f, 0.2f);
}

// --- Rewards and stingers -------------------------------------------------------------------------

// A soft, round tone (triangle-ish): rewards and chimes.
void Chime(Track& t, float at, float seconds, float note, float amp) {
  const float hz = Midi(note);
  const int start = Samples(at);
  const int n = Samples(seconds);
  AttackDecayEnv env(0.006f, seconds * 0.35f);
  Tone first(hz), second(2.0f * hz), third(3.0f * hz);
  for (int i = 0; i < n; ++i) {
    const float v = first.Next() + 0.22f * second.Next() + 0.08f * third.Next();
    t.Add(start + i, amp * env.Next() * v);
  }
}
// A bell: a strike of inharmonic partials.
void Bell(Track& t, float at, float note, float amp) {
  const float hz = Midi(note);
  Ping(t, at, hz, amp, 0.35f);
  Ping(t, at, hz * 2.0f, amp * 0.45f, 0.22f);
  Ping(t, at, hz * 2.76f, amp * 0.3f, 0.12f);
  Ping(t, at, hz * 5.4f, amp * 0.12f, 0.05f);
}
void HealthUp(Track& t, Gen&) {
  const std::array<float, 4> notes{72.0f, 76.0f, 79.0f, 84.0f};  // C E G C
  for (std::size_t i = 0; i < notes.size(); ++i) Chime(t, 0.07f * static_cast<float>(i), 0.35f, notes[i], 0.3f);
}
void NewPowerup(Track& t, Gen& gen) {
  const std::array<float, 5> notes{67.0f, 72.0f, 76.0f, 79.0f, 84.0f};
  for (std::size_t i = 0; i < notes.size(); ++i) Chime(t, 0.06f * static_cast<float>(i), 0.5f, notes[i], 0.25f);
  for (float note : {72.0f, 76.0f, 79.0f}) Chime(t, 0.32f, 0.6f, note, 0.16f);
  Burst(t, gen, 0.3f, 0.5f, 6500.0f, 1.0f, 0.08f, 0.15f);  // sparkle
}
void Purchase(Track& t, Gen& gen) {
  // Till drawer clack, then the bell.
  Burst(t, gen, 0.0f, 0.04f, 1800.0f, 2.0f, 0.6f, 0.006f);
  Thump(t, 0.0f, 300.0f, 160.0f, 0.01f, 0.4f, 0.02f);
  Bell(t, 0.06f, 83.0f, 0.35f);
  Bell(t, 0.14f, 88.0f, 0.4f);
}
void WaveEndStinger(Track& t, Gen& gen) {
  // Da-da-da DAAA: a short fanfare over a snare roll, major.
  for (int i = 0; i < 6; ++i)
    Snare(t, gen, 0.0f + 0.045f * static_cast<float>(i), 0.12f + 0.02f * static_cast<float>(i));
  Brass(t, 0.0f, 0.11f, 67.0f, 0.3f);
  Brass(t, 0.13f, 0.11f, 67.0f, 0.3f);
  Brass(t, 0.26f, 0.11f, 67.0f, 0.3f);
  Brass(t, 0.4f, 1.1f, 72.0f, 0.35f);
  Brass(t, 0.4f, 1.1f, 76.0f, 0.22f, 0.8f);
  Brass(t, 0.4f, 1.1f, 60.0f, 0.25f, 0.6f);
  Snare(t, gen, 0.4f, 0.3f);
  BassDrum(t, 0.4f, 0.5f);
  Cymbal(t, gen, 0.4f, 0.12f);
  Taper(t, 0.0f, 0.25f);
}
void RankUp(Track& t, Gen& gen) {
  // A bugle's rising call on the natural notes of the horn.
  const std::array<std::pair<float, float>, 4> call{{{0.0f, 65.0f}, {0.16f, 69.0f}, {0.32f, 72.0f}, {0.48f, 77.0f}}};
  for (std::size_t i = 0; i < call.size(); ++i) Brass(t, call[i].first, 0.13f, call[i].second, 0.35f);
  Brass(t, 0.64f, 0.7f, 81.0f, 0.38f);
  Brass(t, 0.64f, 0.7f, 77.0f, 0.2f, 0.7f);
  Snare(t, gen, 0.64f, 0.2f);
  Taper(t, 0.0f, 0.2f);
}
void GameEndStinger(Track& t, Gen& gen) {
  // Falling minor brass over a timpani roll: the war goes on without you.
  for (int i = 0; i < 24; ++i) {
    Thump(t, 0.05f * static_cast<float>(i), 90.0f, 73.0f, 0.02f, 0.08f + 0.008f * static_cast<float>(i), 0.1f);
  }
  Brass(t, 0.0f, 0.35f, 67.0f, 0.32f);
  Brass(t, 0.4f, 0.35f, 63.0f, 0.32f);
  Brass(t, 0.8f, 1.3f, 60.0f, 0.34f);
  Brass(t, 0.8f, 1.3f, 55.0f, 0.22f, 0.6f);
  Brass(t, 0.8f, 1.3f, 48.0f, 0.25f, 0.5f);
  BassDrum(t, 0.8f, 0.6f);
  Cymbal(t, gen, 0.8f, 0.1f);
  Taper(t, 0.0f, 0.4f);
}
void HighScoreBugle(Track& t, Gen& gen) {
  // Ta-ta-taa, ta-ta-TAAA on the bugle's natural notes (B-flat).
  const std::array<std::pair<float, float>, 6> call{
      {{0.0f, 65.0f}, {0.14f, 65.0f}, {0.28f, 70.0f}, {0.7f, 70.0f}, {0.84f, 74.0f}, {0.98f, 77.0f}}};
  const std::array<float, 6> lengths{0.11f, 0.11f, 0.35f, 0.11f, 0.11f, 1.0f};
  for (std::size_t i = 0; i < call.size(); ++i) Brass(t, call[i].first, lengths[i], call[i].second, 0.4f, 1.2f);
  Snare(t, gen, 0.98f, 0.25f);
  Cymbal(t, gen, 0.98f, 0.1f);
  Taper(t, 0.0f, 0.3f);
}
void CountUpTick(Track& t, Gen& gen) {
  Ping(t, 0.0f, 1650.0f, 0.5f, 0.006f);
  Burst(t, gen, 0.0f, 0.01f, 5000.0f, 2.0f, 0.2f, 0.0015f);
}

// --- Engines and steam ----------------------------------------------------------------------------

// A radial engine at `hz` firing rate: a rough sawtooth and its propeller beat through a low-pass,
// over an exhaust rumble. `misfire` drops firing strokes at random (a damaged engine).
struct EngineVoice {
  explicit EngineVoice(Gen& generator, float misfireChance = 0.0f) : gen(generator), misfire(misfireChance) {
    // `body` shapes the tone, `exhaust` darkens the noise, and `gate` smooths changes of `stroke`
    // so that a misfire dips instead of clicking. The voice keeps a reference to the generator,
    // which must outlive it.
    body.Set(600.0f, 1.2f);
    exhaust.Set(350.0f);
    gate.Set(80.0f);
  }
  float Step(float hz) {
    const double before = saw.phase;
    // The propeller saw runs at twice the firing rate and a sine at half of it, so everything
    // follows the one `hz`.
    const float raw = 0.8f * saw.Step(hz) + 0.45f * prop.Step(hz * 2.0f) + 0.25f * sub.Step(hz * 0.5f);
    // A phase lower than before means the saw has just wrapped. The draw is made once per cycle
    // and holds until the next; with a misfire chance of 0 the stroke stays at 1.
    if (saw.phase < before) stroke = gen.Value() < misfire ? 0.25f : 1.0f;  // a new cycle
    const float g = gate.Step(stroke);
    // A misfire cuts the tone fully by the gate but the exhaust only in part: at a gate of 0.25
    // the noise keeps 0.7 of its level.
    return g * body.Low(raw) + 0.5f * exhaust.Step(Noise(gen)) * (0.6f + 0.4f * g);
  }
  Gen& gen;
  float misfire;
  Saw saw, prop;
  Sine sub;
  Svf body;
  LowPass exhaust, gate;
  float stroke = 1.0f;
};
void EngineLoop(Track& t, Gen& gen) {
  EngineVoice engine(gen);
  // Whole cycles of every wobble in the two-second loop, so it joins without a seam.
  RenderLoop(t, 0.15f, [&](float x) {
    const float wobble = 1.0f + 0.1f * std::sin(c_TwoPi * 0.5f * x) + 0.05f * std::sin(c_TwoPi * 4.0f * x);
    // 42 Hz makes 84 whole cycles in two seconds, so the firing itself also lines up at the join.
    return engine.Step(42.0f) * wobble;
  });
}
void EngineDamagedLoop(Track& t, Gen& gen) {
  EngineVoice engine(gen, 0.3f);
  HighPass crackle;
  crackle.Set(2500.0f);
  RenderLoop(t, 0.15f, [&](float x) {
    // Three and thirteen whole cycles in the two-second loop, so the surge joins up too.
    const float surge = 1.0f + 0.25f * std::sin(c_TwoPi * 1.5f * x) + 0.15f * std::sin(c_TwoPi * 6.5f * x);
    // The chance applies to each sample, so the number of pops per second rises and falls with the
    // sample rate.
    const float pop = gen.Value() < 0.0015f ? 1.0f : 0.0f;
    return engine.Step(37.0f * (1.0f + 0.03f * std::sin(c_TwoPi * 1.5f * x))) * surge +
           3.0f * crackle.Step(pop * Noise(gen));
  });
}
void EngineFlyby(Track& t, Gen& gen) {
  // Approaching high, passing, falling away low: the Doppler sweep and the swell.
  EngineVoice engine(gen);
  Svf wind;
  const float pass = 1.3f;
  const int n = t.Size();
  for (int i = 0; i < n; ++i) {
    const float x = static_cast<float>(i) / c_Rate;
    // Time from the closest point in units of 0.45 s. Loudness is 1 at the pass and half of that
    // 0.45 s to either side, while the pitch slides from about 57.6 Hz through 48 to 38.4 Hz.
    const float d = (x - pass) / 0.45f;
    const float doppler = 1.0f - 0.2f * std::tanh(d * 1.5f);
    const float loud = 1.0f / (1.0f + d * d);
    wind.Set(500.0f + 1500.0f * loud, 0.9f);
    t.Add(i, loud * (engine.Step(48.0f * doppler) + 0.6f * wind.Band(Noise(gen))));
  }
  Taper(t, 0.3f, 0.5f);
}
void PulseJetLoop(Track& t, Gen& gen) {
  // The V1's harsh buzz: a blast of burning gas 47 times a second.
  Saw saw;
  Svf tone;
  tone.Set(1100.0f, 1.5f);
  LowPass rumble;
  rumble.Set(120.0f);
  RenderLoop(t, 0.1f, [&](float x) {
    const float raw = saw.Step(47.0f);
    // Read after Step, so the noise blast restarts with each wrap of the saw and fades to about
    // 0.25% over the cycle. At 47 Hz the one-second loop holds a whole number of cycles.
    const float phase = static_cast<float>(saw.phase);
    const float blast = std::exp(-phase * 6.0f);
    return 0.8f * tone.Low(raw) + 0.9f * blast * Noise(gen) * 0.6f + 0.8f * rumble.Step(Noise(gen)) +
           0.3f * std::sin(c_TwoPi * 47.0f * x);
  });
}
void SteamLoop(Track& t, Gen& gen) {
  HighPass hp;
  hp.Set(1800.0f);
  Svf band;
  band.Set(5200.0f, 1.0f);
  RenderLoop(t, 0.2f, [&](float x) {
    // Two and fourteen whole cycles in the two-second loop, with the level staying between 0.7 and
    // 1.
    const float flutter = 0.85f + 0.1f * std::sin(c_TwoPi * 1.0f * x) + 0.05f * std::sin(c_TwoPi * 7.0f * x);
    const float n = Noise(gen);
    return flutter * (0.6f * hp.Step(n) + 0.5f * band.Band(n));
  });
}

// --- Power-ups ------------------------------------------------------------------------------------

void FlakAttackStart(Track& t, Gen& gen) {
  // The guns below open up: distant, dull bursts.
  for (int i = 0; i < 4; ++i) {
    const float at = 0.05f + 0.17f * static_cast<float>(i) + gen.Range(0.0f, 0.04f);
    Thump(t, at, 80.0f, 40.0f, 0.05f, 0.6f, 0.15f);
    Burst(t, gen, at, 0.3f, 500.0f, 0.8f, 0.5f, 0.07f);
  }
  LowPassAll(t, 2500.0f);
  Taper(t, 0.0f, 0.2f);
}
void FlakAttackEnd(Track& t, Gen& gen) {
  Thump(t, 0.0f, 70.0f, 38.0f, 0.05f, 0.5f, 0.2f);
  Burst(t, gen, 0.0f, 0.5f, 400.0f, 0.8f, 0.4f, 0.12f);
  Chime(t, 0.1f, 0.4f, 67.0f, 0.15f);
  Chime(t, 0.25f, 0.4f, 60.0f, 0.15f);
  LowPassAll(t, 3000.0f);
}
void WaterCoolingStart(Track& t, Gen& gen) {
  // Coolant rushing in: bubbles rising through a pipe.
  for (int i = 0; i < 22; ++i) {
    const float at = gen.Range(0.0f, 0.55f);
    const float hz = gen.Range(400.0f, 1100.0f);
    Sine osc;
    const int start = Samples(at);
    AttackDecayEnv env(0.002f, 0.012f);
    for (int k = 0; k < Samples(0.05f); ++k) {
      const float x = static_cast<float>(k) / c_Rate;
      t.Add(start + k, 0.25f * osc.Step(hz * (1.0f + 6.0f * x)) * env.Next());
    }
  }
  Burst(t, gen, 0.0f, 0.7f, 900.0f, 0.7f, 0.15f, 0.25f);
  Taper(t, 0.01f, 0.1f);
}
void WaterCoolingEnd(Track& t, Gen& gen) {
  // The last of it boiling away.
  HighPass hp;
  hp.Set(2500.0f);
  AttackDecayEnv env(0.05f, 0.2f);
  for (int i = 0; i < t.Size(); ++i) t.Add(i, 0.4f * hp.Step(Noise(gen)) * env.Next());
  Chime(t, 0.05f, 0.3f, 64.0f, 0.12f);
}
void ExplosiveShellsStart(Track& t, Gen& gen) {
  // A heavy belt loaded and the bolt racked.
  Burst(t, gen, 0.0f, 0.05f, 1400.0f, 2.5f, 0.7f, 0.008f);
  Thump(t, 0.0f, 220.0f, 120.0f, 0.01f, 0.5f, 0.03f);
  Ping(t, 0.0f, 980.0f, 0.12f, 0.06f);
  Burst(t, gen, 0.2f, 0.05f, 2100.0f, 3.0f, 0.8f, 0.006f);
  Thump(t, 0.2f, 180.0f, 90.0f, 0.01f, 0.6f, 0.04f);
  Ping(t, 0.2f, 1230.0f, 0.15f, 0.07f);
}
void ExplosiveShellsEnd(Track& t, Gen& gen) {
  Burst(t, gen, 0.0f, 0.05f, 1200.0f, 2.5f, 0.5f, 0.01f);
  Thump(t, 0.0f, 160.0f, 80.0f, 0.01f, 0.5f, 0.05f);
  Ping(t, 0.0f, 700.0f, 0.1f, 0.08f);
}
void RocketsStart(Track& t, Gen& gen) { RocketLaunch(t, gen); }
void RocketsEnd(Track& t, Gen& gen) {
  Burst(t, gen, 0.0f, 0.04f, 2000.0f, 2.0f, 0.5f, 0.006f);
  Ping(t, 0.0f, 1500.0f, 0.15f, 0.04f);
  Chime(t, 0.06f, 0.3f, 62.0f, 0.15f);
}
void FighterSupportStart(Track& t, Gen& gen) {
  // A radio call sign, then friendly fighters roaring over.
  for (int i = 0; i < 3; ++i) Chime(t, 0.1f * static_cast<float>(i), 0.08f, 88.0f, 0.15f);
  Track pass(t.s.size() / c_Rate);
  EngineFlyby(pass, gen);
  for (int i = 0; i < t.Size(); ++i) t.Add(i, 0.8f * pass.s[static_cast<std::size_t>(i)]);
}
void FighterSupportEnd(Track& t, Gen&) {
  Chime(t, 0.0f, 0.1f, 88.0f, 0.15f);
  Chime(t, 0.12f, 0.2f, 81.0f, 0.15f);
}
void RapidFireStart(Track& t, Gen& gen) {
  // The guns spinning up: shots quickening.
  float at = 0.0f;
  for (int i = 0; i < 12; ++i) {
    Burst(t, gen, at, 0.03f, 2200.0f + 150.0f * static_cast<float>(i), 2.0f, 0.5f, 0.004f);
    Thump(t, at, 140.0f, 70.0f, 0.01f, 0.3f, 0.015f);
    at += 0.08f * std::pow(0.86f, static_cast<float>(i));
  }
  Chime(t, at, 0.3f, 79.0f, 0.15f);
}
void RapidFireEnd(Track& t, Gen& gen) {
  float at = 0.0f;
  for (int i = 0; i < 7; ++i) {
    Burst(t, gen, at, 0.03f, 2000.0f - 150.0f * static_cast<float>(i), 2.0f, 0.45f, 0.004f);
    at += 0.03f * std::pow(1.3f, static_cast<float>(i));
  }
}
// A shimmering chord gliding up (start) or down (end).
void Shimmer(Track& t, bool up) {
  const float seconds = static_cast<float>(t.Size()) / c_Rate;
  for (float note : {72.0f, 76.0f, 79.0f, 83.0f}) {
    Sine a, b;
    for (int i = 0; i < t.Size(); ++i) {
      const float x = static_cast<float>(i) / c_Rate;
      const float p = x / seconds;
      const float glide = std::pow(2.0f, (up ? p - 1.0f : -p) * 0.5f);
      const float env = std::sin(c_Pi * p) * (0.8f + 0.2f * std::sin(c_TwoPi * 9.0f * x));
      const float hz = Midi(note) * glide;
      t.Add(i, 0.12f * env * (a.Step(hz) + 0.5f * b.Step(hz * 2.003f)));
    }
  }
}
void ShieldBoostStart(Track& t, Gen&) { Shimmer(t, true); }
void ShieldBoostEnd(Track& t, Gen&) { Shimmer(t, false); }

// --- The menu march -------------------------------------------------------------------------------

// Sixteen bars of 2/4 at 120 beats a minute in B-flat: a bugle tune over horns on the off-beats,
// an oom-pah tuba, a snare and a bass drum. Exactly sixteen seconds, with every tail wrapped round
// to the start, so it loops without a seam.
void MenuMarch(Track& t, Gen& gen) {
  constexpr float c_Beat = 0.5f;
  constexpr float c_Bb = 70.0f;  // B-flat 4
  struct Note {
    float beat, length, step;  // beats from the start; semitones from B-flat 4
  };
  static const Note melody[] = {
      {0, 1, 0},     {1, 0.5f, 4},      {1.5f, 0.5f, 7},                       // 1
      {2, 1, 7},     {3, 0.5f, 4},      {3.5f, 0.5f, 0},                       // 2
      {4, 0.5f, 2},  {4.5f, 0.5f, 4},   {5, 0.5f, 5},      {5.5f, 0.5f, 2},    // 3
      {6, 1.5f, 7},                                                            // 4
      {8, 1, 9},     {9, 0.5f, 7},      {9.5f, 0.5f, 5},                       // 5
      {10, 1, 4},    {11, 0.5f, 2},     {11.5f, 0.5f, 0},                      // 6
      {12, 0.5f, 2}, {12.5f, 0.5f, -1}, {13, 0.5f, 2},     {13.5f, 0.5f, 5},   // 7
      {14, 1, 2},    {15, 0.5f, -5},    {15.5f, 0.5f, -1},                     // 8
      {16, 1, 0},    {17, 0.5f, 4},     {17.5f, 0.5f, 7},                      // 9
      {18, 1, 12},   {19, 0.5f, 11},    {19.5f, 0.5f, 9},                      // 10
      {20, 0.5f, 7}, {20.5f, 0.5f, 5},  {21, 0.5f, 4},     {21.5f, 0.5f, 2},   // 11
      {22, 1, 4},    {23, 1, 7},                                               // 12
      {24, 1, 5},    {25, 0.5f, 9},     {25.5f, 0.5f, 5},                      // 13
      {26, 1, 4},    {27, 0.5f, 7},     {27.5f, 0.5f, 4},                      // 14
      {28, 0.5f, 2}, {28.5f, 0.5f, 4},  {29, 0.5f, 5},     {29.5f, 0.5f, -1},  // 15
      {30, 1.5f, 0}, {31.5f, 0.5f, -5},                                        // 16
  };
  // One chord per bar: root for the tuba and the three notes the horns play.
  struct Chord {
    float root;
    std::array<float, 3> horns;
  };
  const Chord bb{-12, {-10, -8, -5}}, f{-17, {-10, -7, -3}}, eb{-19, {-12, -9, -5}}, gm{-15, {-12, -8, -5}},
      cm{-22, {-14, -12, -9}};
  const std::array<Chord, 16> bars{bb, bb, cm, f, eb, bb, f, f, bb, gm, cm, bb, eb, bb, f, bb};

  // The drums, bar by bar: the march figure on the snare with a roll into each half, the bass
  // drum on the beats, a cymbal at the top of each half.
  struct Hit {
    enum Kind { SnareHit, BassDrumHit, CymbalHit } kind;
    float at, amp;
  };
  std::vector<Hit> drums;
  for (std::size_t bar = 0; bar < bars.size(); ++bar) {
    const float start = static_cast<float>(bar) * 2.0f * c_Beat;
    const bool roll = bar == 7 || bar == 15;
    drums.push_back({Hit::SnareHit, start, 0.18f});
    drums.push_back({Hit::SnareHit, start + 0.75f * c_Beat, 0.07f});
    if (roll) {
      for (int k = 0; k < 8; ++k) {
        drums.push_back({Hit::SnareHit, start + c_Beat + 0.125f * c_Beat * static_cast<float>(k),
                         0.06f + 0.015f * static_cast<float>(k)});
      }
    } else {
      drums.push_back({Hit::SnareHit, start + c_Beat, 0.13f});
      drums.push_back({Hit::SnareHit, start + 1.5f * c_Beat, 0.11f});
      drums.push_back({Hit::SnareHit, start + 1.75f * c_Beat, 0.06f});
    }
    drums.push_back({Hit::BassDrumHit, start, 0.35f});
    drums.push_back({Hit::BassDrumHit, start + c_Beat, 0.22f});
    if (bar == 0 || bar == 8) drums.push_back({Hit::CymbalHit, start, 0.08f});
  }

  // The march is the one clip long enough to hold up a first start, so its layers are played at
  // once on threads of their own: the tune, the accompanying brass, and the drums' bodies; the
  // snare wires and the cymbal, the only sounds drawing noise, stay here in their order. Summed
  // in a fixed order afterwards, the layers give the same samples on every run.
  const std::size_t size = t.s.size();
  auto layer = [size](auto play) {
    auto make = [size, play] {
      Track made(0.0f, true);
      made.s.assign(size, 0.0f);
      play(made);
      return made;
    };
    try {
      return std::async(std::launch::async, make);
    } catch (const std::system_error&) {
      return std::async(std::launch::deferred, make);  // no thread to be had: made when asked for
    }
  };
  auto tune = layer([&](Track& out) {
    for (const Note& note : melody) {
      Brass(out, note.beat * c_Beat, note.length * c_Beat * 0.9f, c_Bb + note.step, 0.32f, 1.1f);
      // The second time through, a lower horn doubles the tune.
      if (note.beat >= 16.0f)
        Brass(out, note.beat * c_Beat, note.length * c_Beat * 0.9f, c_Bb + note.step - 12, 0.12f, 0.7f);
    }
  });
  auto band = layer([&](Track& out) {
    for (std::size_t bar = 0; bar < bars.size(); ++bar) {
      const float start = static_cast<float>(bar) * 2.0f * c_Beat;
      const Chord& chord = bars[bar];
      // Oom on the beats (root, then the fifth), pah on the off-beats.
      Brass(out, start, c_Beat * 0.55f, c_Bb + chord.root - 12, 0.3f, 0.35f);
      Brass(out, start + c_Beat, c_Beat * 0.55f, c_Bb + chord.root - 5, 0.26f, 0.35f);
      for (float off : {0.5f, 1.5f}) {
        for (float horn : chord.horns) Brass(out, start + off * c_Beat, c_Beat * 0.3f, c_Bb + horn, 0.07f, 0.6f);
      }
    }
  });
  auto bodies = layer([&](Track& out) {
    for (const Hit& hit : drums) {
      if (hit.kind == Hit::SnareHit) SnareBody(out, hit.at, hit.amp);
      if (hit.kind == Hit::BassDrumHit) BassDrum(out, hit.at, hit.amp);
    }
  });
  for (const Hit& hit : drums) {
    if (hit.kind == Hit::SnareHit) SnareRattle(t, gen, hit.at, hit.amp);
    if (hit.kind == Hit::CymbalHit) Cymbal(t, gen, hit.at, hit.amp);
  }
  const Track tuneLayer = tune.get();
  const Track bandLayer = band.get();
  const Track bodyLayer = bodies.get();
  for (std::size_t i = 0; i < size; ++i) t.s[i] += tuneLayer.s[i] + bandLayer.s[i] + bodyLayer.s[i];
  LowPassAll(t, 7000.0f);
}

// --- The table ------------------------------------------------------------------------------------

struct Recipe {
  // The lookup key, compared exactly, and also the name given to the clip.
  const char* name;
  float seconds;
  float peak;  // the clip is scaled to this, below full scale
  // Makes the Track wrap and spares the clip the closing fade in Generate.
  bool loop;
  // Fixed for each sound, so its noise and random timing come out the same on every run.
  std::uint32_t seed;
  // Receives a silent Track of the row's length and its own generator, and may leave the mix at
  // any level.
  std::function<void(Track&, Gen&)> make;
};

const std::vector<Recipe>& Table() {
  // Built on the first call and constant from then on, so pointers into it from Find stay valid.
  static const std::vector<Recipe> table = {
      {"click", 0.04f, 0.45f, false, 1, Click},
      {"TypewriterSingleKey01", 0.08f, 0.55f, false, 2, TypewriterKey},
      {"KnifeSlashUp", 0.3f, 0.5f, false, 3, [](Track& t, Gen& g) { KnifeSlash(t, g, true); }},
      {"KnifeSlashDown", 0.3f, 0.5f, false, 4, [](Track& t, Gen& g) { KnifeSlash(t, g, false); }},
      {"WhooshMedium", 0.6f, 0.55f, false, 5, Whoosh},
      {"GunFire", 0.16f, 0.85f, false, 6, GunFire},
      {"BrassShellBounce01", 0.4f, 0.45f, false, 7, BrassShells},
      {"MultipleBulletHits01", 0.6f, 0.8f, false, 8, BulletHits},
      {"Explosion01", 2.4f, 0.9f, false, 9, [](Track& t, Gen& g) { Explosion(t, g, 0); }},
      {"Explosion02", 2.6f, 0.9f, false, 10, [](Track& t, Gen& g) { Explosion(t, g, 1); }},
      {"Explosion03", 2.2f, 0.9f, false, 11, [](Track& t, Gen& g) { Explosion(t, g, 2); }},
      {"RocketLaunch01", 1.4f, 0.8f, false, 12, RocketLaunch},
      {"HealthUp", 0.6f, 0.6f, false, 13, HealthUp},
      {"NewPowerup01", 1.0f, 0.6f, false, 14, NewPowerup},
      {"Purchase01", 1.0f, 0.6f, false, 15, Purchase},
      {"WaveEndStinger", 1.8f, 0.8f, false, 16, WaveEndStinger},
      {"RankUp", 1.5f, 0.75f, false, 17, RankUp},
      {"GameEndStinger", 2.6f, 0.8f, false, 18, GameEndStinger},
      {"HighScoreBugle", 2.2f, 0.8f, false, 19, HighScoreBugle},
      {"CountUpTick", 0.04f, 0.5f, false, 20, CountUpTick},
      {"EngineLoop", 2.0f, 0.6f, true, 21, EngineLoop},
      {"EngineDamagedLoop", 2.0f, 0.6f, true, 22, EngineDamagedLoop},
      {"EngineFlyby", 3.0f, 0.7f, false, 23, EngineFlyby},
      {"PulseJetLoop", 1.0f, 0.6f, true, 24, PulseJetLoop},
      {"SteamLoop", 2.0f, 0.45f, true, 25, SteamLoop},
      {"FlakAttackStart", 1.0f, 0.75f, false, 31, FlakAttackStart},
      {"FlakAttackEnd", 0.8f, 0.6f, false, 32, FlakAttackEnd},
      {"WaterCoolingStart", 0.7f, 0.55f, false, 33, WaterCoolingStart},
      {"WaterCoolingEnd", 0.6f, 0.5f, false, 34, WaterCoolingEnd},
      {"ExplosiveShellsStart", 0.5f, 0.7f, false, 35, ExplosiveShellsStart},
      {"ExplosiveShellsEnd", 0.4f, 0.6f, false, 36, ExplosiveShellsEnd},
      {"RocketsStart", 1.4f, 0.75f, false, 37, RocketsStart},
      {"RocketsEnd", 0.5f, 0.5f, false, 38, RocketsEnd},
      {"FighterSupportStart", 3.0f, 0.7f, false, 39, FighterSupportStart},
      {"FighterSupportEnd", 0.5f, 0.5f, false, 40, FighterSupportEnd},
      {"RapidFireStart", 0.9f, 0.7f, false, 41, RapidFireStart},
      {"RapidFireEnd", 0.6f, 0.6f, false, 42, RapidFireEnd},
      {"ShieldBoostStart", 0.9f, 0.55f, false, 43, ShieldBoostStart},
      {"ShieldBoostEnd", 0.9f, 0.55f, false, 44, ShieldBoostEnd},
      {"MenuMarch", 16.0f, 0.7f, true, 50, MenuMarch},
  };
  return table;
}

// Returns the first match, so a second row with the same name would never be reached; null if
// there is none.
const Recipe* Find(std::string_view name) {
  for (const Recipe& recipe : Table()) {
    if (name == recipe.name) return &recipe;
  }
  return nullptr;
}

}  // namespace

const std::vector<std::string>& SoundRecipes::Names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const Recipe& recipe : Table()) out.emplace_back(recipe.name);
    return out;
  }();
  return names;
}

bool SoundRecipes::Has(std::string_view name) { return Find(name) != nullptr; }

// An unknown name also gives false; use Has to tell that from a one-shot.
bool SoundRecipes::IsLoop(std::string_view name) {
  const Recipe* recipe = Find(name);
  return recipe && recipe->loop;
}

float SoundRecipes::Seconds(std::string_view name) {
  const Recipe* recipe = Find(name);
  return recipe ? recipe->seconds : 0.0f;
}

std::uint64_t SoundRecipes::RecipeHash(std::string_view name) {
  const Recipe* recipe = Find(name);
  if (!recipe) return 0;
  // FNV-1a over the code's hash and every value of the row.
  std::uint64_t hash = 14695981039346656037ull;
  auto mix = [&hash](const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
  };
  const std::string_view code = BRACKWING_SOUND_RECIPES_HASH;
  mix(code.data(), code.size());
  mix(recipe->name, std::char_traits<char>::length(recipe->name) + 1);
  const std::int32_t rate = c_SampleRate;
  const std::uint8_t loop = recipe->loop ? 1 : 0;
  mix(&recipe->seconds, sizeof recipe->seconds);
  mix(&recipe->peak, sizeof recipe->peak);
  mix(&loop, sizeof loop);
  mix(&recipe->seed, sizeof recipe->seed);
  mix(&rate, sizeof rate);
  mix(&c_MaxPeak, sizeof c_MaxPeak);
  return hash;
}

// Renders anew on each call and keeps nothing, so the cost of a long sound such as the march is
// paid every time. Returns null for an unknown name.
std::shared_ptr<engine::AudioClip> SoundRecipes::Generate(std::string_view name) {
  const Recipe* recipe = Find(name);
  if (!recipe) return nullptr;
  Track track(recipe->seconds, recipe->loop);
  Gen gen(recipe->seed);
  recipe->make(track, gen);
  // A 5 ms fade stops one-shots whose tails were cut by the end of the track from clicking. A loop
  // must not have it, as it would leave a dip at the join. It comes before Normalise so that the
  // peak is measured on the final shape.
  if (!recipe->loop) Taper(track, 0.0f, 0.005f);
  Normalise(track, recipe->peak);
  auto clip = engine::AudioClip::Create(recipe->name, track.Size(), 1, c_SampleRate);
  clip->SetData(track.s.data(), track.s.size());
  return clip;
}

void SoundRecipes::Register(engine::Resources& resources) {
  resources.RegisterGenerator<engine::AudioClip>(
      {}, [](const std::string&, const std::string& resourcePath) -> std::shared_ptr<engine::AudioClip> {
        if (resourcePath.rfind(c_Folder, 0) != 0) return nullptr;
        return SoundBank::Clip(std::string_view(resourcePath).substr(c_Folder.size()));
      });
}
