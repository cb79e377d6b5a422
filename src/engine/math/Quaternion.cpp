#include "engine/math/Quaternion.h"

#include <cmath>

namespace engine {

// The conversions below work in double: the inputs are floats, so double intermediates make
// cross products and half-angle sines exact enough that only the final rounding to float shows.
namespace {

struct Dvec {
  double x, y, z;
};

Dvec ToD(const Vector3& v) { return {v.x, v.y, v.z}; }
double DotD(const Dvec& a, const Dvec& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Dvec CrossD(const Dvec& a, const Dvec& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Length(const Dvec& v) { return std::sqrt(DotD(v, v)); }
Dvec Scaled(const Dvec& v, double k) { return {v.x * k, v.y * k, v.z * k}; }

// Unit quaternion from double components; the all-zero quaternion becomes the identity.
Quaternion MakeUnit(double x, double y, double z, double w) {
  const double n = std::sqrt(x * x + y * y + z * z + w * w);
  if (n < 1e-30) return Quaternion::Identity();
  return {static_cast<float>(x / n), static_cast<float>(y / n), static_cast<float>(z / n), static_cast<float>(w / n)};
}

// Shepperd's method: pick the largest of w, x, y, z to divide by, so nothing loses precision.
// m[row][col] is the rotation matrix whose columns are the images of Right, Up, Forward.
Quaternion FromMatrix(const double m[3][3]) {
  const double trace = m[0][0] + m[1][1] + m[2][2];
  if (trace > 0.0) {
    const double s = std::sqrt(trace + 1.0) * 2.0;
    return MakeUnit((m[2][1] - m[1][2]) / s, (m[0][2] - m[2][0]) / s, (m[1][0] - m[0][1]) / s, 0.25 * s);
  }
  if (m[0][0] > m[1][1] && m[0][0] > m[2][2]) {
    const double s = std::sqrt(1.0 + m[0][0] - m[1][1] - m[2][2]) * 2.0;
    return MakeUnit(0.25 * s, (m[0][1] + m[1][0]) / s, (m[0][2] + m[2][0]) / s, (m[2][1] - m[1][2]) / s);
  }
  if (m[1][1] > m[2][2]) {
    const double s = std::sqrt(1.0 + m[1][1] - m[0][0] - m[2][2]) * 2.0;
    return MakeUnit((m[0][1] + m[1][0]) / s, 0.25 * s, (m[1][2] + m[2][1]) / s, (m[0][2] - m[2][0]) / s);
  }
  const double s = std::sqrt(1.0 + m[2][2] - m[0][0] - m[1][1]) * 2.0;
  return MakeUnit((m[0][2] + m[2][0]) / s, (m[1][2] + m[2][1]) / s, 0.25 * s, (m[1][0] - m[0][1]) / s);
}

Quaternion FromAxesD(const Dvec& r, const Dvec& u, const Dvec& f) {
  const double m[3][3] = {{r.x, u.x, f.x}, {r.y, u.y, f.y}, {r.z, u.z, f.z}};
  return FromMatrix(m);
}

// Wraps degrees into [0, 360) as a float: rounding that lands on 360 becomes 0, and -0 becomes 0.
float Wrap360(double degrees) {
  double r = std::fmod(degrees, 360.0);
  if (r < 0.0) r += 360.0;
  const float f = static_cast<float>(r);
  return (f >= 360.0f || f == 0.0f) ? 0.0f : f;
}

constexpr double c_HalfDeg2Rad = 3.14159265358979323846 / 360.0;
constexpr double c_Rad2DegD = 180.0 / 3.14159265358979323846;

}  // namespace

Quaternion Quaternion::Euler(float x, float y, float z) {
  // AngleAxis(y, Up) * AngleAxis(x, Right) * AngleAxis(z, Forward), multiplied out.
  const double sx = std::sin(x * c_HalfDeg2Rad), cx = std::cos(x * c_HalfDeg2Rad);
  const double sy = std::sin(y * c_HalfDeg2Rad), cy = std::cos(y * c_HalfDeg2Rad);
  const double sz = std::sin(z * c_HalfDeg2Rad), cz = std::cos(z * c_HalfDeg2Rad);
  return {static_cast<float>(cy * sx * cz + sy * cx * sz), static_cast<float>(sy * cx * cz - cy * sx * sz),
          static_cast<float>(cy * cx * sz - sy * sx * cz), static_cast<float>(cy * cx * cz + sy * sx * sz)};
}

Quaternion Quaternion::AngleAxis(float angleDeg, const Vector3& axis) {
  const Dvec a = ToD(axis);
  const double len = Length(a);
  if (len < Mathf::c_Epsilon) return Identity();
  const double half = angleDeg * c_HalfDeg2Rad;
  const double s = std::sin(half) / len;
  return {static_cast<float>(a.x * s), static_cast<float>(a.y * s), static_cast<float>(a.z * s),
          static_cast<float>(std::cos(half))};
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
  const Dvec a0 = ToD(from), b0 = ToD(to);
  const double la = Length(a0), lb = Length(b0);
  if (la < Mathf::c_Epsilon || lb < Mathf::c_Epsilon) return Identity();
  const Dvec a = Scaled(a0, 1.0 / la), b = Scaled(b0, 1.0 / lb);
  const double d = DotD(a, b);

  if (d < -1.0 + 1e-12) {
    // Opposite: any perpendicular axis works. Up (made perpendicular to a) keeps level
    // directions level; for vertical a fall back to Right.
    Dvec axis = {0.0, 1.0, 0.0};
    axis = {axis.x - a.x * a.y, axis.y - a.y * a.y, axis.z - a.z * a.y};
    if (Length(axis) < 1e-6) {
      axis = {1.0, 0.0, 0.0};
      axis = {axis.x - a.x * a.x, axis.y - a.y * a.x, axis.z - a.z * a.x};
    }
    axis = Scaled(axis, 1.0 / Length(axis));
    return MakeUnit(axis.x, axis.y, axis.z, 0.0);
  }
  // Half-way quaternion: (a × b, 1 + a·b) normalised is the rotation by the angle between them.
  const Dvec c = CrossD(a, b);
  return MakeUnit(c.x, c.y, c.z, 1.0 + d);
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
  const Dvec f0 = ToD(forward);
  const double lf = Length(f0);
  if (lf < Mathf::c_Epsilon) return Identity();
  const Dvec f = Scaled(f0, 1.0 / lf);

  const Dvec r0 = CrossD(ToD(up), f);
  const double lr = Length(r0);
  const double lu = Length(ToD(up));
  if (lu < Mathf::c_Epsilon || lr < 1e-6 * lu)
    return FromToRotation(Vector3::Forward(), forward);  // up gives no roll; see the header
  const Dvec r = Scaled(r0, 1.0 / lr);
  return FromAxesD(r, CrossD(f, r), f);
}

Quaternion Quaternion::FromAxes(const Vector3& right, const Vector3& up, const Vector3& forward) {
  return FromAxesD(ToD(right), ToD(up), ToD(forward));
}

Vector3 Quaternion::EulerAngles() const {
  double qx = x, qy = y, qz = z, qw = w;
  const double n = std::sqrt(qx * qx + qy * qy + qz * qz + qw * qw);
  if (n < 1e-30) return Vector3::Zero();
  qx /= n;
  qy /= n;
  qz /= n;
  qw /= n;

  // The rotation matrix Ry·Rx·Rz has m12 = -sin x, (m02, m22) = cos x (sin y, cos y) and
  // (m10, m11) = cos x (sin z, cos z).
  const double m00 = 1.0 - 2.0 * (qy * qy + qz * qz);
  const double m01 = 2.0 * (qx * qy - qw * qz);
  const double m02 = 2.0 * (qx * qz + qw * qy);
  const double m10 = 2.0 * (qx * qy + qw * qz);
  const double m11 = 1.0 - 2.0 * (qx * qx + qz * qz);
  const double m12 = 2.0 * (qy * qz - qw * qx);
  const double m22 = 1.0 - 2.0 * (qx * qx + qy * qy);

  const double sinX = -m12;
  const double cosX = std::hypot(m02, m22);
  const double ex = std::atan2(sinX, cosX);  // in [-90, 90] as cosX >= 0
  double ey = 0.0, ez = 0.0;
  // Gimbal lock: at x = ±90 only y - z (x = 90) or y + z (x = -90) is defined; read it from
  // the top row and put all of it into y. Working in double, the general branch stays exact
  // down to a tiny cos x, so the lock band only has to absorb float rounding of the
  // quaternion: below 1e-6 (x within about 0.0001 degrees of ±90) the error of treating it
  // as locked is under a millionth of a radian.
  constexpr double c_GimbalCos = 1e-6;
  if (cosX > c_GimbalCos) {
    ey = std::atan2(m02, m22);
    ez = std::atan2(m10, m11);
  } else {
    ey = sinX > 0.0 ? std::atan2(m01, m00) : std::atan2(-m01, m00);
  }
  return {Wrap360(ex * c_Rad2DegD), Wrap360(ey * c_Rad2DegD), Wrap360(ez * c_Rad2DegD)};
}

void Quaternion::ToAngleAxis(float& angleDeg, Vector3& axis) const {
  const double vx = x, vy = y, vz = z, vw = w;
  const double len = std::sqrt(vx * vx + vy * vy + vz * vz);
  if (len < 1e-12) {
    angleDeg = 0.0f;
    axis = Vector3::Right();
    return;
  }
  angleDeg = static_cast<float>(2.0 * std::atan2(len, vw) * c_Rad2DegD);
  axis = {static_cast<float>(vx / len), static_cast<float>(vy / len), static_cast<float>(vz / len)};
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
  // Angle of a⁻¹·b from its vector part and scalar part; atan2 keeps small angles accurate.
  const Dvec av = {a.x, a.y, a.z}, bv = {b.x, b.y, b.z};
  const Dvec c = CrossD(av, bv);
  const Dvec v = {a.w * bv.x - b.w * av.x - c.x, a.w * bv.y - b.w * av.y - c.y, a.w * bv.z - b.w * av.z - c.z};
  const double s = std::fabs(DotD(av, bv) + static_cast<double>(a.w) * b.w);
  return static_cast<float>(2.0 * std::atan2(Length(v), s) * c_Rad2DegD);
}

Quaternion Quaternion::Inverse(const Quaternion& q) {
  const float sqr = Dot(q, q);
  if (sqr < 1e-30f) return Identity();
  return {-q.x / sqr, -q.y / sqr, -q.z / sqr, q.w / sqr};
}

Quaternion Quaternion::Normalized(const Quaternion& q) {
  const double n = std::sqrt(static_cast<double>(Dot(q, q)));
  if (n < Mathf::c_Epsilon) return Identity();
  return {static_cast<float>(q.x / n), static_cast<float>(q.y / n), static_cast<float>(q.z / n),
          static_cast<float>(q.w / n)};
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
  double bx = b.x, by = b.y, bz = b.z, bw = b.w;
  double d = static_cast<double>(a.x) * bx + a.y * by + a.z * bz + a.w * bw;
  if (d < 0.0)  // q and -q are the same rotation: take the nearer one for the shorter arc
  {
    bx = -bx;
    by = -by;
    bz = -bz;
    bw = -bw;
    d = -d;
  }
  const double theta = std::acos(d < 1.0 ? d : 1.0);
  const double sinTheta = std::sin(theta);
  double wa = 1.0 - t, wb = t;
  if (sinTheta > 1e-9) {
    wa = std::sin((1.0 - t) * theta) / sinTheta;
    wb = std::sin(t * theta) / sinTheta;
  }
  return MakeUnit(wa * a.x + wb * bx, wa * a.y + wb * by, wa * a.z + wb * bz, wa * a.w + wb * bw);
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
  const double sign = Dot(a, b) < 0.0f ? -1.0 : 1.0;
  const double wa = 1.0 - t, wb = t * sign;
  return MakeUnit(wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w);
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
  const float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

}  // namespace engine
