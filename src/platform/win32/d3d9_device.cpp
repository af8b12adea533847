// The render device over Direct3D 9's fixed function. The conventions of
// platform/render_device.h are Direct3D's own, so nothing here converts them.
#include "platform/win32/d3d9_device_state.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/render_device.h"
#include "platform/win32/window_state.h"

// Draws frames through one global device state, which the functions below share and replay after a
// device reset. A frame runs from clearFrame, which first tries to recover a lost device, through
// vertex writes and drawTriangles to presentFrame, which ends the scene the first draw opened. A
// write appends to a dynamic vertex buffer and moves a base from which drawTriangles counts, so it
// must come before the draws that use it. openBackBuffer has to succeed before textures or buffers
// can be made; releaseD3dDevice drops them with the device.
D3dDeviceState d3d;

namespace {

// The flags fix the order in memory: three position floats, a packed colour, then two texture
// coordinates. SceneVertex must keep that order, since its size is the stride.
constexpr DWORD sceneFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;
constexpr DWORD shadowFvf = D3DFVF_XYZ;

// Once this many textures exist, createTextureFromPixels returns 0 until releaseD3dDevice empties
// the table.
constexpr int maxTextures = 4096;
IDirect3DTexture9* textures[maxTextures + 1];  // handle n at index n; 0 is none
int textureCount = 0;

// Created on first use, so the adapter queries work before a device exists. The result can be
// null, and a later call then tries again.
IDirect3D9* direct3d() {
    if (!d3d.direct3d) d3d.direct3d = Direct3DCreate9(D3D_SDK_VERSION);
    return d3d.direct3d;
}

PixelLayout layoutOf(D3DFORMAT format) {
    switch (format) {
    case D3DFMT_X8R8G8B8: return PixelLayout::X8R8G8B8;
    case D3DFMT_A8R8G8B8: return PixelLayout::A8R8G8B8;
    case D3DFMT_R8G8B8: return PixelLayout::R8G8B8;
    case D3DFMT_R5G6B5: return PixelLayout::R5G6B5;
    // X1R5G5B5, which adapterModes also asks for, ends up here.
    default: return PixelLayout::Other;
    }
}

// Dynamic buffers cannot live in the managed pool, so these sit in the default pool and must be
// released before a reset and made again after it.
bool makeVertexBuffers() {
    const DWORD usage = D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY;
    if (FAILED(d3d.device->CreateVertexBuffer(sceneVertexBufferBytes, usage, sceneFvf, D3DPOOL_DEFAULT,
                                              &d3d.sceneBuffer, nullptr)))
        return false;
    if (FAILED(d3d.device->CreateVertexBuffer(shadowVertexBufferBytes, usage, shadowFvf, D3DPOOL_DEFAULT,
                                              &d3d.shadowBuffer, nullptr)))
        return false;
    // With next at the capacity, a write of even one vertex no longer fits, which sends
    // writeVertices down its discard path.
    d3d.sceneNext = d3d.shadowNext = vertexBufferVertices;  // the first write discards
    return true;
}

void releaseVertexBuffers() {
    if (d3d.sceneBuffer) d3d.sceneBuffer->Release();
    if (d3d.shadowBuffer) d3d.shadowBuffer->Release();
    // The null pointers make a second release harmless and let writeVertices skip its work while
    // there is no buffer.
    d3d.sceneBuffer = d3d.shadowBuffer = nullptr;
}

// Buffer, stride and vertex format have to change together. This runs again after the buffers are
// remade, because the device would otherwise have no stream set.
void selectStream() {
    if (d3d.shadowSelected) {
        d3d.device->SetStreamSource(0, d3d.shadowBuffer, 0, sizeof(ShadowVertex));
        d3d.device->SetFVF(shadowFvf);
    } else {
        d3d.device->SetStreamSource(0, d3d.sceneBuffer, 0, sizeof(SceneVertex));
        d3d.device->SetFVF(sceneFvf);
    }
}

// The recovery sequence's view of the real device.
CooperativeLevel levelOf(HRESULT result) {
    if (SUCCEEDED(result)) return CooperativeLevel::Ok;
    // A lost device cannot be reset yet and has to wait; one that reports not reset is ready for
    // Reset now. Other errors count as failure.
    if (result == D3DERR_DEVICELOST) return CooperativeLevel::Lost;
    if (result == D3DERR_DEVICENOTRESET) return CooperativeLevel::NotReset;
    return CooperativeLevel::Failed;
}

CooperativeLevel testLevel(void*) { return levelOf(d3d.device->TestCooperativeLevel()); }

void releaseDefaultPool(void*) {
    // Only the flag is cleared, without EndScene: a scene cut off by the loss is over.
    // resizeBackBuffer, whose device may still work, calls endScene first.
    d3d.inScene = false;
    releaseVertexBuffers();
}

CooperativeLevel resetDevice(void*) {
    // Reset may write back into the parameters it is given, so it gets a copy and d3d.present
    // keeps the values that were asked for.
    D3DPRESENT_PARAMETERS present = d3d.present;
    return levelOf(d3d.device->Reset(&present));
}

// Reset puts render states, transforms, viewport and scissor back to their defaults. The copies
// kept in d3d are what restores them, so a setter that changes the device must record its value
// there too.
bool restoreDefaultPool(void*) {
    if (!makeVertexBuffers()) return false;
    applyFixedStates();
    d3d.device->SetViewport(&d3d.viewport);
    d3d.device->SetTransform(D3DTS_VIEW, &d3d.view);
    d3d.device->SetTransform(D3DTS_PROJECTION, &d3d.projection);
    if (d3d.scissor) {
        d3d.device->SetScissorRect(&d3d.scissorRect);
        d3d.device->SetRenderState(D3DRS_SCISSORTESTENABLE, TRUE);
    }
    selectStream();
    return true;
}

// The context pointer is null because the four callbacks work on the global d3d.
const RecoverableDevice realDevice{nullptr, testLevel, releaseDefaultPool, resetDevice, restoreDefaultPool};

bool deviceUsable() {
    if (!d3d.device || d3d.failed) return false;
    // The count is compared before and after, so a reset is reported once, on the call that made
    // it.
    int resetsBefore = d3d.recovery.resets;
    FrameReadiness readiness = prepareDeviceFrame(d3d.recovery, realDevice);
    if (readiness == FrameReadiness::Failed) {
        // The flag stays set until releaseD3dDevice or a new openBackBuffer clears it. Meanwhile
        // this function returns false at once, and the message is not repeated for each frame.
        d3d.failed = true;
        std::fprintf(stderr, "kelvanto: the graphics device was lost and cannot be reset\n");
    }
    if (d3d.recovery.resets != resetsBefore) std::fprintf(stderr, "kelvanto: the graphics device was reset\n");
    return readiness == FrameReadiness::Draw;
}

void beginScene() {
    // Called before each draw, but only the first one after an endScene opens a scene. If
    // BeginScene fails the flag stays false and the next draw tries again.
    if (!d3d.inScene && SUCCEEDED(d3d.device->BeginScene())) d3d.inScene = true;
}

void endScene() {
    if (d3d.inScene) d3d.device->EndScene();
    d3d.inScene = false;
}

// The refresh rate of the adapter's mode of this size, 0 (the default)
// when it has none.
UINT refreshRateFor(int width, int height) {
    D3DDISPLAYMODE mode;
    // Only X8R8G8B8 modes are searched, the display format that full screen is checked against
    // below. If a size is listed with several rates, the first one found is taken.
    UINT n = direct3d()->GetAdapterModeCount(D3DADAPTER_DEFAULT, D3DFMT_X8R8G8B8);
    for (UINT i = 0; i < n; ++i)
        if (SUCCEEDED(direct3d()->EnumAdapterModes(D3DADAPTER_DEFAULT, D3DFMT_X8R8G8B8, i, &mode)) &&
            static_cast<int>(mode.Width) == width && static_cast<int>(mode.Height) == height)
            return mode.RefreshRate;
    return 0;
}

bool createDeviceOn(HWND window, bool fullScreen, int width, int height) {
    // A reference, so the choices made here remain in d3d.present for later resets.
    D3DPRESENT_PARAMETERS& p = d3d.present;
    p = D3DPRESENT_PARAMETERS{};
    p.BackBufferWidth = static_cast<UINT>(width);
    p.BackBufferHeight = static_cast<UINT>(height);
    // In a window, unknown means the desktop's own format; full screen has to name one. Either
    // choice gives way to a format with alpha if the check below accepts it.
    p.BackBufferFormat = fullScreen ? D3DFMT_X8R8G8B8 : D3DFMT_UNKNOWN;
    if (SUCCEEDED(direct3d()->CheckDeviceType(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8,
                                              D3DFMT_A8R8G8B8, !fullScreen)))
        p.BackBufferFormat = D3DFMT_A8R8G8B8;
    p.BackBufferCount = 1;
    // Copying keeps the back buffer after Present, so a frame can still be
    // read back once it is shown.
    p.SwapEffect = D3DSWAPEFFECT_COPY;
    p.hDeviceWindow = window;
    p.Windowed = fullScreen ? FALSE : TRUE;
    p.EnableAutoDepthStencil = TRUE;
    // The eight stencil bits are needed by clearFrame and clearStencil: a stencil clear fails on a
    // depth buffer without them.
    p.AutoDepthStencilFormat = D3DFMT_D24S8;
    // A windowed device must ask for rate 0.
    p.FullScreen_RefreshRateInHz = fullScreen ? refreshRateFor(width, height) : 0;
    // The fixed tick paces the loop.
    p.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    // Zeroed first, so a failed query leaves the hardware bit unset and selects software vertex
    // processing.
    D3DCAPS9 caps{};
    direct3d()->GetDeviceCaps(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, &caps);
    DWORD vertexProcessing = (caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT) ? D3DCREATE_HARDWARE_VERTEXPROCESSING
                                                                             : D3DCREATE_SOFTWARE_VERTEXPROCESSING;
    // The game thread draws while the message thread made the device; the
    // floating-point control word stays the caller's.
    DWORD flags = vertexProcessing | D3DCREATE_MULTITHREADED | D3DCREATE_FPU_PRESERVE;
    // CreateDevice may also change its parameters, hence a copy here as well.
    D3DPRESENT_PARAMETERS attempt = p;
    HRESULT result =
        direct3d()->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window, flags, &attempt, &d3d.device);
    if (FAILED(result)) d3d.device = nullptr;
    return d3d.device != nullptr;
}

// Keeps a count within 0 to the capacity: a negative one becomes 0, and the surplus of a larger
// one is dropped.
int clampCount(int count) { return count < 0 ? 0 : count > vertexBufferVertices ? vertexBufferVertices : count; }

// Appends behind the vertices drawn since the last discard while they fit,
// without waiting for the device (no-overwrite); otherwise starts a fresh
// buffer (discard) so the device keeps drawing from the old one.
void writeVertices(IDirect3DVertexBuffer9* buffer, int vertexBytes, const void* data, int count, int& base,
                   int& next) {
    if (!buffer || d3d.recovery.lost) return;
    count = clampCount(count);
    DWORD flags = D3DLOCK_NOOVERWRITE;
    // With room for 10 more vertices, a write of 20 discards and lands at 0 to 19, and a write of
    // 30 after it goes to 20 to 49 without overwriting. The test for 0 covers a discard whose lock
    // failed: nothing has been written since, so the next try must discard again.
    if (next + count > vertexBufferVertices || next == 0) {
        flags = D3DLOCK_DISCARD;
        next = 0;
    }
    void* target = nullptr;
    UINT offset = static_cast<UINT>(next * vertexBytes), size = static_cast<UINT>(count * vertexBytes);
    // Must return before the lock, because a lock with offset and size 0 covers the whole buffer.
    // Base equal to next tells drawTriangles that nothing was written.
    if (count == 0) {
        base = next;
        return;
    }
    if (FAILED(buffer->Lock(offset, size, &target, flags)) || !target) return;
    std::memcpy(target, data, size);
    buffer->Unlock();
    // The base moves only after the copy, and marks where this batch starts. The batch before it
    // can no longer be reached by drawTriangles.
    base = next;
    next += count;
}

}  // namespace

void releaseD3dDevice() {
    D3dNearestRounding rounding;
    endScene();
    // Handles start at 1. All of them are void after this, and new textures take the same numbers
    // again.
    for (int i = 1; i <= textureCount; ++i) {
        if (textures[i]) textures[i]->Release();
        textures[i] = nullptr;
    }
    textureCount = 0;
    if (d3d.white) d3d.white->Release();
    d3d.white = nullptr;
    releaseVertexBuffers();
    // The device goes after the resources made from it, and the Direct3D object goes last.
    if (d3d.device) d3d.device->Release();
    d3d.device = nullptr;
    if (d3d.direct3d) d3d.direct3d->Release();
    d3d.direct3d = nullptr;
    d3d.shadowSelected = false;
    d3d.failed = false;
    d3d.recovery = DeviceRecovery{};
}

int adapterModes(int adapter, AdapterMode* modes, int capacity) {
    // A missing Direct3D or an adapter out of range gives -1, which a caller can tell from 0, an
    // adapter with no modes.
    if (!direct3d() || adapter < 0 || static_cast<UINT>(adapter) >= direct3d()->GetAdapterCount()) return -1;
    // The display formats the adapter may list modes in.
    const D3DFORMAT formats[] = {D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, D3DFMT_R5G6B5, D3DFMT_X1R5G5B5};
    int count = 0;
    for (D3DFORMAT format : formats) {
        UINT n = direct3d()->GetAdapterModeCount(static_cast<UINT>(adapter), format);
        // The capacity covers all formats together, so once it is reached the remaining modes are
        // left out silently.
        for (UINT i = 0; i < n && count < capacity; ++i) {
            D3DDISPLAYMODE mode;
            if (FAILED(direct3d()->EnumAdapterModes(static_cast<UINT>(adapter), format, i, &mode))) continue;
            modes[count++] = AdapterMode{static_cast<int>(mode.Width), static_cast<int>(mode.Height),
                                         static_cast<int>(mode.RefreshRate), layoutOf(mode.Format)};
        }
    }
    return count;
}

// The caller's buffer must hold 16 bytes; it is left untouched when the result is false.
bool adapterIdentifier(int adapter, std::uint8_t* identifier) {
    if (!direct3d() || adapter < 0 || static_cast<UINT>(adapter) >= direct3d()->GetAdapterCount()) return false;
    D3DADAPTER_IDENTIFIER9 id{};
    if (FAILED(direct3d()->GetAdapterIdentifier(static_cast<UINT>(adapter), 0, &id))) return false;
    static_assert(sizeof id.DeviceIdentifier == 16, "the identifier is a GUID");
    std::memcpy(identifier, &id.DeviceIdentifier, 16);
    return true;
}

int adapterWithIdentifier(const std::uint8_t* identifier) {
    if (!direct3d()) return -1;
    for (UINT i = 0, n = direct3d()->GetAdapterCount(); i < n; ++i) {
        std::uint8_t own[16];
        // An adapter that cannot be identified is passed over. The first match wins, and -1 means
        // none.
        if (adapterIdentifier(static_cast<int>(i), own) && std::memcmp(own, identifier, 16) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

bool openBackBuffer(int width, int height) {
    D3dNearestRounding rounding;
    if (!windowIsOpen() || width <= 0 || height <= 0 || !direct3d()) return false;
    bool fullScreen = win32Window.kind == WindowKind::FullScreen;
    // A full-screen device the display cannot take still shows the saver,
    // in a window covering the screen.
    if (!createDeviceOn(win32Window.window, fullScreen, width, height) &&
        !(fullScreen && createDeviceOn(win32Window.window, false, width, height)))
        return false;
    d3d.width = width;
    d3d.height = height;
    d3d.recovery = DeviceRecovery{};
    d3d.failed = false;
    // One opaque white texel in the managed pool, so it outlives resets. Failing to make it does
    // not fail the opening.
    if (SUCCEEDED(d3d.device->CreateTexture(1, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &d3d.white, nullptr))) {
        D3DLOCKED_RECT locked;
        if (SUCCEEDED(d3d.white->LockRect(0, &locked, nullptr, 0))) {
            *static_cast<std::uint32_t*>(locked.pBits) = 0xFFFFFFFFu;
            d3d.white->UnlockRect(0);
        }
    }
    applyFixedStates();
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    setTransforms(identity, identity);
    return true;
}

// A window that changed size gets a back buffer of its new size; a
// full-screen device keeps its mode. A reset that fails leaves the device
// lost, and the usual recovery brings it back at the new size.
bool resizeBackBuffer(int width, int height) {
    D3dNearestRounding rounding;
    // The test is on the device's real mode, not on the window's kind: a full-screen saver that
    // fell back to a windowed device can still be resized.
    if (!d3d.device || d3d.failed || width <= 0 || height <= 0 || !d3d.present.Windowed) return false;
    if (width == d3d.width && height == d3d.height) return true;
    endScene();
    releaseDefaultPool(nullptr);
    // The new size goes into d3d.present before the reset, so later recovery attempts use it too.
    d3d.present.BackBufferWidth = static_cast<UINT>(width);
    d3d.present.BackBufferHeight = static_cast<UINT>(height);
    d3d.width = width;
    d3d.height = height;
    if (resetDevice(nullptr) != CooperativeLevel::Ok || !restoreDefaultPool(nullptr)) {
        markDeviceLost(d3d.recovery);
        d3d.recovery.released = true;
    }
    // True even when the reset failed: the size is recorded and will apply once the device
    // recovers.
    return true;
}

void setViewport(int x, int y, int width, int height, float minZ, float maxZ) {
    D3dNearestRounding rounding;
    // Recorded even without a device, because clearFrame and clearStencil replace the device's
    // viewport for a moment and then put this one back.
    d3d.viewport = D3DVIEWPORT9{static_cast<DWORD>(x), static_cast<DWORD>(y), static_cast<DWORD>(width),
                                static_cast<DWORD>(height), minZ, maxZ};
    if (d3d.device) d3d.device->SetViewport(&d3d.viewport);
}

void setTransforms(const float* view, const float* projection) {
    D3dNearestRounding rounding;
    // Each pointer must give 16 floats. They are copied, so the caller's arrays need not outlive
    // the call.
    std::memcpy(&d3d.view, view, sizeof d3d.view);
    std::memcpy(&d3d.projection, projection, sizeof d3d.projection);
    if (!d3d.device) return;
    d3d.device->SetTransform(D3DTS_VIEW, &d3d.view);
    d3d.device->SetTransform(D3DTS_PROJECTION, &d3d.projection);
}

void createVertexBuffers() {
    // An existing scene buffer makes a repeated call do nothing.
    if (!d3d.device || d3d.sceneBuffer) return;
    makeVertexBuffers();
    selectStream();
}

void writeSceneVertices(const SceneVertex* vertices, int count) {
    // Scene and shadow vertices keep separate bases and next positions, so writing one kind leaves
    // the other's batch drawable.
    writeVertices(d3d.sceneBuffer, sizeof(SceneVertex), vertices, count, d3d.sceneBase, d3d.sceneNext);
}

void writeShadowVertices(const ShadowVertex* vertices, int count) {
    writeVertices(d3d.shadowBuffer, sizeof(ShadowVertex), vertices, count, d3d.shadowBase, d3d.shadowNext);
}

void useSceneFormat() {
    // The flag is kept even without a device. It also tells drawTriangles which base to count
    // from, so the format has to be chosen before the draw.
    d3d.shadowSelected = false;
    if (d3d.device) selectStream();
}

void useShadowFormat() {
    d3d.shadowSelected = true;
    if (d3d.device) selectStream();
}

void drawTriangles(int firstVertex, int vertexCount) {
    D3dNearestRounding rounding;
    if (!d3d.device || d3d.recovery.lost || firstVertex < 0 || vertexCount < 3) return;
    if (firstVertex + vertexCount > vertexBufferVertices) vertexCount = vertexBufferVertices - firstVertex;
    int base = d3d.shadowSelected ? d3d.shadowBase : d3d.sceneBase;
    int written = (d3d.shadowSelected ? d3d.shadowNext : d3d.sceneNext) - base;
    // Cuts the range to what the last write stored. With base 300 and next 360, 60 vertices are
    // there; asking for 60 from vertex 30 leaves 30, drawn as 10 triangles from buffer position
    // 330.
    if (firstVertex + vertexCount > written) vertexCount = written - firstVertex;
    if (vertexCount < 3) return;
    beginScene();
    // The division drops one or two leftover vertices: 8 give two triangles.
    d3d.device->DrawPrimitive(D3DPT_TRIANGLELIST, static_cast<UINT>(base + firstVertex),
                              static_cast<UINT>(vertexCount / 3));
}

TextureHandle createTextureFromPixels(const std::uint32_t* pixels, int width, int height, int levels) {
    D3dNearestRounding rounding;
    if (!d3d.device || !pixels || width <= 0 || height <= 0 || textureCount == maxTextures) return 0;
    // Managed: the runtime keeps a copy and restores it after a reset.
    IDirect3DTexture9* texture = nullptr;
    // Passing 0 asks for the full chain down to 1 x 1. Any other value makes a single level, not
    // that many.
    UINT levelCount = levels == 0 ? 0 : 1;
    if (FAILED(d3d.device->CreateTexture(static_cast<UINT>(width), static_cast<UINT>(height), levelCount, 0,
                                         D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr)))
        return 0;
    // Level 0 is the picture; each further level averages 2 x 2 texels of
    // the one above (a side already 1 averages along the other only).
    std::vector<std::uint32_t> level(pixels, pixels + static_cast<size_t>(width) * height), smaller;
    int w = width, h = height;
    for (DWORD i = 0, n = texture->GetLevelCount(); i < n; ++i) {
        D3DLOCKED_RECT locked;
        if (SUCCEEDED(texture->LockRect(i, &locked, nullptr, 0))) {
            // Copied row by row, because the locked pitch may be wider than the picture's own
            // rows.
            for (int y = 0; y < h; ++y)
                std::memcpy(static_cast<char*>(locked.pBits) + static_cast<size_t>(y) * locked.Pitch,
                            level.data() + static_cast<size_t>(y) * w, static_cast<size_t>(w) * 4);
            texture->UnlockRect(i);
        }
        if (i + 1 == n) break;
        // Halving rounds down but never below 1, so 5 x 1 becomes 2 x 1 and the fifth column does
        // not contribute to the smaller level.
        int w2 = w > 1 ? w / 2 : 1, h2 = h > 1 ? h / 2 : 1;
        smaller.assign(static_cast<size_t>(w2) * h2, 0);
        for (int y = 0; y < h2; ++y)
            for (int x = 0; x < w2; ++x) {
                // Along a side of length 1 both samples are the same texel, so the sum below still
                // has four terms.
                int x0 = w > 1 ? 2 * x : x, y0 = h > 1 ? 2 * y : y;
                int x1 = w > 1 ? x0 + 1 : x0, y1 = h > 1 ? y0 + 1 : y0;
                std::uint32_t q[4] = {level[y0 * w + x0], level[y0 * w + x1], level[y1 * w + x0], level[y1 * w + x1]};
                std::uint32_t out = 0;
                for (int shift = 0; shift < 32; shift += 8) {
                    // Starting at 2 rounds the average to the nearest value: 0, 0, 1, 1 gives 4 /
                    // 4 = 1, while 0, 0, 0, 1 gives 3 / 4 = 0. Each byte is averaged alone, so no
                    // carry reaches the next channel.
                    unsigned sum = 2;
                    for (std::uint32_t t : q) sum += (t >> shift) & 255u;
                    out |= (sum / 4) << shift;
                }
                smaller[static_cast<size_t>(y) * w2 + x] = out;
            }
        level.swap(smaller);
        w = w2;
        h = h2;
    }
    // Incremented before use, which keeps index 0 free as the handle for no texture.
    textures[++textureCount] = texture;
    return static_cast<TextureHandle>(textureCount);
}

void bindTexture(int stage, TextureHandle texture) {
    if (stage < 0 || stage > 7 || !d3d.device) return;
    // Handle 0 or one never given out becomes null, which unbinds the stage.
    IDirect3DTexture9* t = texture > 0 && static_cast<int>(texture) <= textureCount ? textures[texture] : nullptr;
    d3d.device->SetTexture(static_cast<DWORD>(stage), t);
}

void clearFrame(std::uint32_t colour, float depth, int stencil) {
    D3dNearestRounding rounding;
    // A frame starts with its clear: the place to get a lost device back.
    if (!deviceUsable()) return;
    // Clear ignores the viewport only when it covers the whole buffer.
    D3DVIEWPORT9 full{0, 0, static_cast<DWORD>(d3d.width), static_cast<DWORD>(d3d.height), 0.0f, 1.0f};
    d3d.device->SetViewport(&full);
    // Direct3D clears only inside an active scissor rectangle; this clear is of the whole frame.
    if (d3d.scissor) d3d.device->SetRenderState(D3DRS_SCISSORTESTENABLE, FALSE);
    d3d.device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, colour, depth,
                      static_cast<DWORD>(stencil));
    if (d3d.scissor) d3d.device->SetRenderState(D3DRS_SCISSORTESTENABLE, TRUE);
    // The caller's viewport comes back for the draws that follow.
    d3d.device->SetViewport(&d3d.viewport);
}

void clearStencil(int stencil) {
    D3dNearestRounding rounding;
    if (!d3d.device || d3d.failed) return;
    D3DVIEWPORT9 full{0, 0, static_cast<DWORD>(d3d.width), static_cast<DWORD>(d3d.height), 0.0f, 1.0f};
    d3d.device->SetViewport(&full);
    // Colour and depth are left as drawn; the 0 and 1.0 are ignored without their flags.
    d3d.device->Clear(0, nullptr, D3DCLEAR_STENCIL, 0, 1.0f, static_cast<DWORD>(stencil));
    d3d.device->SetViewport(&d3d.viewport);
}

// Rows count from the top, as the renderer gives them.
void setScissor(int x, int y, int width, int height) {
    if (!d3d.device) return;
    // The right and bottom edges are exclusive: x 10 with width 100 covers columns 10 to 109. The
    // rectangle is stored so that restoreDefaultPool can set it again after a reset.
    d3d.scissorRect = RECT{x, y, x + width, y + height};
    d3d.scissor = true;
    d3d.device->SetScissorRect(&d3d.scissorRect);
    d3d.device->SetRenderState(D3DRS_SCISSORTESTENABLE, TRUE);
}

void clearScissor() {
    if (!d3d.device) return;
    d3d.scissor = false;
    d3d.device->SetRenderState(D3DRS_SCISSORTESTENABLE, FALSE);
}

// The device is always a hardware one (D3DDEVTYPE_HAL).
bool fillIsCostly() { return false; }

// The card's driver submits at its own pace.
void submitDrawing() {}

void presentFrame() {
    D3dNearestRounding rounding;
    if (!d3d.device || d3d.failed) return;
    // Present fails inside an open scene, so the scene is closed first.
    endScene();
    if (d3d.recovery.lost) {
        // Nothing to show; prepareDeviceFrame tries again before the next frame.
        deviceUsable();
        return;
    }
    HRESULT result = d3d.device->Present(nullptr, nullptr, nullptr, nullptr);
    // Marking the loss makes writes and draws return early until clearFrame or the next
    // presentFrame gets the device back.
    if (result == D3DERR_DEVICELOST || result == D3DERR_DEVICENOTRESET) markDeviceLost(d3d.recovery);
}

bool readFrame(std::uint32_t* pixels) {
    D3dNearestRounding rounding;
    if (!d3d.device || d3d.recovery.lost) return false;
    // The next draw opens a new scene by itself.
    endScene();
    IDirect3DSurface9* back = nullptr;
    IDirect3DSurface9* copy = nullptr;
    bool ok = SUCCEEDED(d3d.device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back));
    D3DSURFACE_DESC desc{};
    if (ok) ok = SUCCEEDED(back->GetDesc(&desc));
    // The back buffer was not created lockable, so it is copied to system memory. That surface
    // must match its size and format, which is why the description is read from the buffer itself.
    ok = ok && SUCCEEDED(d3d.device->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format,
                                                                 D3DPOOL_SYSTEMMEM, &copy, nullptr));
    ok = ok && SUCCEEDED(d3d.device->GetRenderTargetData(back, copy));
    D3DLOCKED_RECT locked;
    if (ok && SUCCEEDED(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
        // The caller's array must hold width times height pixels, packed without gaps. The locked
        // rows are stepped by their pitch in bytes instead.
        int w = d3d.width, h = d3d.height;
        // An X8 back buffer leaves the alpha byte undefined.
        std::uint32_t alpha = desc.Format == D3DFMT_X8R8G8B8 ? 0xFF000000u : 0u;
        for (int y = 0; y < h; ++y) {
            const std::uint32_t* row =
                reinterpret_cast<const std::uint32_t*>(static_cast<const char*>(locked.pBits) + y * locked.Pitch);
            for (int x = 0; x < w; ++x) pixels[static_cast<size_t>(y) * w + x] = row[x] | alpha;
        }
        copy->UnlockRect();
    } else {
        ok = false;
    }
    // Reached on success and failure alike. Both pointers start as null, so only what was obtained
    // is released.
    if (copy) copy->Release();
    if (back) back->Release();
    return ok;
}
