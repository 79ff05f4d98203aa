#pragma once
// Three-component float vector of the engine's geometry.

struct IwGeomFVec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    float GetLength() const;
    // Scales to unit length; a zero vector asserts and stays unchanged.
    void Normalise();
};
