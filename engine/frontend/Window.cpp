#include "engine/frontend/Window.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include <SDL.h>
#include <epoxy/gl.h>

#include "engine/log/Log.h"

namespace engine::frontend {
namespace {

std::optional<Key> KeyOf(SDL_Keycode code) {
  switch (code) {
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_f: return Key::F;
    case SDLK_r: return Key::R;
    case SDLK_t: return Key::T;
    case SDLK_SPACE: return Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Enter;
    case SDLK_BACKSPACE: return Key::Backspace;
    default: return std::nullopt;
  }
}

void SetContextAttributes(int samples) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 0 ? samples : 0);
}

}  // namespace

bool Window::DisplayAvailable() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wayland && *wayland);
}

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string* error) {
  auto fail = [error](const std::string& why) -> std::unique_ptr<Window> {
    if (error) *error = why;
    return nullptr;
  };
  if (options.offscreen) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(std::string("SDL could not start video: ") + SDL_GetError());
  // SDL unloads the GL driver with the last GL window unless someone else holds it; hold it for
  // the process (see the destructor).
  static const bool driverHeld = SDL_GL_LoadLibrary(nullptr) == 0;
  (void)driverHeld;

  std::unique_ptr<Window> w(new Window());
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  flags |= options.offscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  // Offscreen pictures get their multisampling from the framebuffer they are drawn into.
  int samples = options.offscreen ? 0 : options.samples;
  SetContextAttributes(samples);
  w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                options.height, flags);
  if (!w->window_ && samples > 0) {
    // Some displays offer no multisampled visuals: go on without.
    samples = 0;
    SetContextAttributes(0);
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  options.width, options.height, flags);
  }
  if (!w->window_) return fail(std::string("SDL could not open a window: ") + SDL_GetError());
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->context_) {
    const std::string why = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
    return fail(why);  // the destructor closes the window
  }
  if (epoxy_gl_version() < 33) {
    const std::string why = "OpenGL 3.3 is needed, this context has " + std::to_string(epoxy_gl_version() / 10) +
                            "." + std::to_string(epoxy_gl_version() % 10);
    return fail(why);  // the destructor closes what was opened
  }
  if (options.vsync) {
    // Some servers (Xvfb) refuse a swap interval; the frame loop then paces itself.
    w->vsync_ = SDL_GL_SetSwapInterval(1) == 0;
    if (!w->vsync_) LogWarning(std::string("No vsync: ") + SDL_GetError());
  } else if (!options.offscreen && SDL_GL_SetSwapInterval(0) != 0) {
    LogWarning(std::string("Could not turn vsync off: ") + SDL_GetError());
  }
  if (samples > 0) glEnable(GL_MULTISAMPLE);
  return w;
}

Window::~Window() {
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  // SDL's video and the GL driver stay loaded for the rest of the process. Unloading the driver
  // strands allocations Mesa keeps for its lifetime, which then look like leaks of ours
  // (LeakSanitizer reports them); a later window also opens faster.
}

int Window::Width() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return w;
}

int Window::Height() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return h;
}

void Window::PollEvents(std::vector<WindowEvent>& out) {
  SDL_Event e;
  // Mouse positions come in window units; the picture is in drawable pixels.
  int ww = 1, wh = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  const float sx = static_cast<float>(Width()) / static_cast<float>(std::max(ww, 1));
  const float sy = static_cast<float>(Height()) / static_cast<float>(std::max(wh, 1));
  while (SDL_PollEvent(&e)) {
    WindowEvent event;
    switch (e.type) {
      case SDL_QUIT:
        event.type = WindowEventType::Quit;
        out.push_back(event);
        break;
      case SDL_MOUSEBUTTONDOWN:
        // A touch also arrives as a synthesised click; the finger event is the one taken.
        if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID) break;
        event.type = WindowEventType::Tap;
        event.pixel = {static_cast<float>(e.button.x) * sx, static_cast<float>(e.button.y) * sy};
        out.push_back(event);
        break;
      case SDL_FINGERDOWN:
        event.type = WindowEventType::Tap;
        event.pixel = {e.tfinger.x * static_cast<float>(Width()), e.tfinger.y * static_cast<float>(Height())};
        out.push_back(event);
        break;
      case SDL_KEYDOWN:
        if (e.key.repeat && e.key.keysym.sym != SDLK_BACKSPACE) break;  // held Backspace keeps erasing
        if (auto key = KeyOf(e.key.keysym.sym)) {
          event.type = WindowEventType::Key;
          event.key = *key;
          out.push_back(event);
        }
        break;
      case SDL_TEXTINPUT:
        event.type = WindowEventType::Text;
        event.text = e.text.text;
        out.push_back(event);
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          event.type = WindowEventType::Resized;
          out.push_back(event);
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          event.type = e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ? WindowEventType::FocusGained
                                                                      : WindowEventType::FocusLost;
          out.push_back(event);
        }
        break;
      default:
        break;
    }
  }
}

void Window::Present() { SDL_GL_SwapWindow(window_); }

void Window::ToggleFullscreen() {
  SDL_SetWindowFullscreen(window_, IsFullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

bool Window::IsFullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

int Window::RefreshRate() const {
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
  return 60;
}

const char* Window::VideoDriver() const {
  const char* d = SDL_GetCurrentVideoDriver();
  return d ? d : "none";
}

std::string Window::GlDescription() const {
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  return std::string(renderer ? renderer : "?") + ", " + (version ? version : "?");
}

}  // namespace engine::frontend
