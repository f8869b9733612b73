/*
 * Wraps a surfaceless EGL display, a pbuffer surface and an OpenGL context, held as void pointers
 * so the header needs no EGL types. Create builds them in the order display, config, surface,
 * context, then makes the pair current. On any failure it sets the error text, releases whatever
 * was already built and returns false. Release undoes all of it except the display's
 * initialisation, and the destructor calls Release. ReadPixels reads the colour buffer and turns
 * it top row first.
 */
#include "field_viewer/render/egl_offscreen_context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>

#include <cstring>

namespace kor {

EglOffscreenContext::~EglOffscreenContext() {
  Release();
}

void EglOffscreenContext::Release() {
  // Nothing is held yet, or it was already released; each later step needs the display.
  if (!display_) return;
  EGLDisplay display = static_cast<EGLDisplay>(display_);
  // Unbinds first, so the context and surface are no longer current when they are destroyed.
  eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (context_) eglDestroyContext(display, static_cast<EGLContext>(context_));
  if (surface_) eglDestroySurface(display, static_cast<EGLSurface>(surface_));
  // The display is one per process and may serve other contexts: it stays
  // initialised.
  display_ = surface_ = context_ = nullptr;
}

bool EglOffscreenContext::Create(int width, int height) {
  // A repeated Create starts over from nothing.
  Release();
  error_.clear();
  // Looked up at run time, because it is an extension entry point; null when this EGL lacks it.
  auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
      eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (!getPlatformDisplay) {
    error_ = "EGL has no platform displays";
    return false;
  }
  EGLDisplay display =
      getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  EGLint major = 0, minor = 0;
  if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
    error_ = "no surfaceless EGL display";
    return false;
  }
  // Stored before the next steps, so that Release on their failure can unbind from this display.
  display_ = display;
  const EGLint configAttributes[] = {EGL_SURFACE_TYPE,
                                     EGL_PBUFFER_BIT,
                                     EGL_RED_SIZE,
                                     8,
                                     EGL_GREEN_SIZE,
                                     8,
                                     EGL_BLUE_SIZE,
                                     8,
                                     EGL_DEPTH_SIZE,
                                     24,
                                     EGL_RENDERABLE_TYPE,
                                     EGL_OPENGL_BIT,
                                     EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  // The OpenGL API is bound before choosing; only the first matching config is taken, and a count
  // below 1 means none matched.
  if (!eglBindAPI(EGL_OPENGL_API) ||
      !eglChooseConfig(display, configAttributes, &config, 1, &count) || count < 1) {
    error_ = "no EGL configuration for OpenGL";
    Release();
    return false;
  }
  const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
  EGLSurface surface = eglCreatePbufferSurface(display, config, surfaceAttributes);
  if (surface == EGL_NO_SURFACE) {
    error_ = "no EGL surface";
    Release();
    return false;
  }
  surface_ = surface;
  EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, nullptr);
  if (context == EGL_NO_CONTEXT) {
    error_ = "no EGL context";
    Release();
    return false;
  }
  context_ = context;
  if (!eglMakeCurrent(display, surface, surface, context)) {
    error_ = "the EGL context cannot be made current";
    Release();
    return false;
  }
  // The size is recorded only on success, and ReadPixels relies on it.
  width_ = width;
  height_ = height;
  return true;
}

QImage EglOffscreenContext::ReadPixels() const {
  QImage image(width_, height_, QImage::Format_RGBA8888);
  // Without a context or a size, the image comes back with its pixels never filled.
  if (!context_ || width_ <= 0 || height_ <= 0) return image;
  // Alignment 4 suits RGBA rows of width·4 bytes, so the GL rows pack with no padding into the
  // QImage's 32-bit-aligned rows.
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  QImage bottomUp(width_, height_, QImage::Format_RGBA8888);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.bits());
  // GL's first row is the bottom one, so image row y takes GL row height−1−y; at height 480, the
  // top row comes from GL row 479.
  for (int y = 0; y < height_; ++y) {
    std::memcpy(image.scanLine(y), bottomUp.constScanLine(height_ - 1 - y),
                static_cast<std::size_t>(width_) * 4);
  }
  return image;
}

}  // namespace kor
