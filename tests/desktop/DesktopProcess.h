#pragma once
// The desktop program as a child process, on SDL's dummy video or on a virtual X server (Xvfb) whose
// window the tests click with xdotool and close as a window manager would.

#include <X11/Xlib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace testing_desktop {

inline std::string programPath() {
    return std::string(TILEPOP_BINARY_DIR) + "/desktop/tilepop";
}

// Starts argv[0] with argv and the environment changed by env ("" unsets); returns its pid.
inline pid_t spawn(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
                   int keepFd = -1) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    for (const auto& [name, value] : env) {
        if (value.empty())
            unsetenv(name.c_str());
        else
            setenv(name.c_str(), value.c_str(), 1);
    }
    if (keepFd < 0) {
        // The program's own chatter stays out of the test's output.
        if (std::FILE* quiet = std::freopen("/dev/null", "w", stdout)) (void)quiet;
    }
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
}

// Waits up to timeout for pid to end; its exit status, 128 + signal when killed, nothing on timeout.
inline std::optional<int> waitFor(pid_t pid, std::chrono::milliseconds timeout) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        if (std::chrono::steady_clock::now() > until) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// A virtual X server of its own for one test.
class VirtualDisplay {
  public:
    VirtualDisplay() {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = spawn(
            {"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "800x1000x24", "-nolisten", "tcp"},
            {}, fds[1]);
        close(fds[1]);
        char text[16] = {};
        ssize_t n = read(fds[0], text, sizeof text - 1);
        close(fds[0]);
        if (n > 0) name_ = ":" + std::string(text, static_cast<size_t>(n - (text[n - 1] == '\n')));
    }
    ~VirtualDisplay() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitFor(pid_, std::chrono::seconds(5));
        }
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    bool ok() const { return !name_.empty(); }
    const std::string& name() const { return name_; }

  private:
    pid_t pid_ = -1;
    std::string name_;
};

// Runs a shell command line and returns its standard output.
inline std::string capture(const std::string& command) {
    std::string out;
    if (std::FILE* p = popen(command.c_str(), "r")) {
        char buf[256];
        while (std::fgets(buf, sizeof buf, p)) out += buf;
        pclose(p);
    }
    return out;
}

// The program's window on a virtual display: found by the program's pid, clicked through xdotool.
class Window {
  public:
    Window(const std::string& display, pid_t pid) : display_(display) {
        const std::string found =
            capture("DISPLAY=" + display + " timeout 60 xdotool search --sync --pid " + std::to_string(pid));
        id_ = std::strtoul(found.c_str(), nullptr, 10);
    }
    bool found() const { return id_ != 0; }

    // Presses and releases the left button at window pixel (x, y).
    void click(int x, int y) const {
        std::system(("DISPLAY=" + display_ + " xdotool mousemove --window " + std::to_string(id_) + " " +
                     std::to_string(x) + " " + std::to_string(y) + " click 1")
                        .c_str());
    }

    // Asks the window to close, as a window manager does for its close button.
    bool close() const {
        Display* x = XOpenDisplay(display_.c_str());
        if (!x) return false;
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = id_;
        event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        const bool sent = XSendEvent(x, id_, False, NoEventMask, &event) != 0;
        XCloseDisplay(x);
        return sent;
    }

  private:
    std::string display_;
    unsigned long id_ = 0;
};

}  // namespace testing_desktop
