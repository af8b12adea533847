#pragma once
// The Direct3D 9 objects behind platform/render_device.h, for the render-state file.
// Include only from src/platform/win32.
#include <d3d9.h>

#include <cfenv>

#include "platform/win32/device_recovery.h"

// The game thread rounds toward minus infinity; drivers convert colours,
// matrices and vertices on the calling thread in the caller's mode. Every
// call that hands floats to the device runs inside one of these.
struct D3dNearestRounding {
    int saved;
    D3dNearestRounding() : saved(std::fegetround()) { std::fesetround(FE_TONEAREST); }
    ~D3dNearestRounding() { std::fesetround(saved); }
    D3dNearestRounding(const D3dNearestRounding&) = delete;
    D3dNearestRounding& operator=(const D3dNearestRounding&) = delete;
};

struct D3dDeviceState {
    IDirect3D9* direct3d = nullptr;
    IDirect3DDevice9* device = nullptr;
    D3DPRESENT_PARAMETERS present{};
    bool inScene = false;
    int width = 0, height = 0;
    // Dynamic, write-only, default pool: released and made again on reset.
    IDirect3DVertexBuffer9* sceneBuffer = nullptr;
    IDirect3DVertexBuffer9* shadowBuffer = nullptr;
    int sceneBase = 0, shadowBase = 0;  // where the last write starts
    int sceneNext = 0, shadowNext = 0;  // first vertex no write has used since the last discard
    bool shadowSelected = false;
    IDirect3DTexture9* white = nullptr;  // stage 0 when no texture is bound
    DeviceRecovery recovery;
    bool failed = false;  // the device could not be recovered
    D3DVIEWPORT9 viewport{};
    D3DMATRIX view{}, projection{};
    bool scissor = false;  // a reset turns the test off: restored with the other states
    RECT scissorRect{};
};

extern D3dDeviceState d3d;

// Puts back every state a reset returned to its default.
void applyFixedStates();

// Lets go of everything made on the device, the device and Direct3D, as
// the window closes and before it goes: a device that outlives it keeps
// the driver's command thread and its context into the process's exit,
// where under wine that thread's ending races the libraries' own teardown
// (heap corruption, a failed assertion in the GL dispatcher).
void releaseD3dDevice();
