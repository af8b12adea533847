// Closing the window lets go of the Direct3D device and of everything made
// on it, before the window itself goes; a device left alive keeps the
// driver's command thread and its context into the process's exit.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <vector>

#include "platform/render_device.h"
#include "platform/win32/d3d9_device_state.h"
#include "platform/win32/window_state.h"
#include "platform/window.h"
#include "render/device.h"

namespace {

constexpr int frameW = 64, frameH = 48;

// Whether the device was gone when the window got WM_DESTROY.
HWND watched = nullptr;
int destroysSeen = 0;
bool deviceGoneAtDestroy = false;

LRESULT CALLBACK watchDestroy(int code, WPARAM wParam, LPARAM lParam) {
    const CWPSTRUCT* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && message->hwnd == watched && message->message == WM_DESTROY) {
        ++destroysSeen;
        deviceGoneAtDestroy = d3d.device == nullptr;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

bool openWithDevice() {
    WindowRequest request;
    request.kind = WindowKind::Offscreen;
    request.width = frameW;
    request.height = frameH;
    return openWindow(request, nullptr) && createDevice(frameW, frameH);
}

}  // namespace

TEST(D3d9DeviceLifetime, ClosingTheWindowReleasesTheDeviceAndAllMadeOnItFirst) {
    ASSERT_TRUE(openWithDevice());
    createVertexBuffers();
    std::vector<std::uint32_t> pixels(64 * 64, 0xFF8040C0u);
    ASSERT_NE(createTextureFromPixels(pixels.data(), 64, 64, 0), 0u);
    ASSERT_NE(createTextureFromPixels(pixels.data(), 64, 64, 1), 0u);
    // Textures and buffers hold the device too: it is free only once they are.
    IDirect3DDevice9* device = d3d.device;
    device->AddRef();

    watched = win32Window.window;
    HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, watchDestroy, nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    closeWindow();
    UnhookWindowsHookEx(hook);

    EXPECT_EQ(destroysSeen, 1);
    EXPECT_TRUE(deviceGoneAtDestroy) << "the window went before the device";
    EXPECT_EQ(device->Release(), 0u) << "the device or something made on it is still held";

    // A window opened afterwards gets a working device of its own.
    ASSERT_TRUE(openWithDevice());
    std::vector<std::uint32_t> frame(static_cast<std::size_t>(frameW) * frameH);
    clearFrame(0x00405060u, 1.0f, 0);
    ASSERT_TRUE(readFrame(frame.data()));
    EXPECT_EQ(frame.back() & 0xFFFFFFu, 0x405060u);
    closeWindow();
}
