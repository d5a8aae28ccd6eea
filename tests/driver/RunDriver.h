#pragma once
// Runs the built driver as a child process with pipes on its standard streams.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace testing_driver {

inline std::string driverPath() {
    return std::string(TILEPOP_BINARY_DIR) + "/driver/tilepop-driver";
}

class DriverProcess {
  public:
    // Starts the driver with args (the script last), its environment this one's plus extraEnv
    // ("NAME=value" each).
    explicit DriverProcess(const std::vector<std::string>& args, std::vector<std::string> extraEnv = {}) {
        int in[2], out[2], err[2];
        if (pipe2(in, O_CLOEXEC) || pipe2(out, O_CLOEXEC) || pipe2(err, O_CLOEXEC)) return;
        std::vector<std::string> all{driverPath()};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (char** e = environ; *e; ++e) envp.push_back(*e);
        for (auto& e : extraEnv) envp.push_back(e.data());
        envp.push_back(nullptr);
        pid_ = fork();
        if (pid_ == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            dup2(err[1], 2);
            execve(argv[0], argv.data(), envp.data());
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        close(err[1]);
        in_ = in[1];
        out_ = out[0];
        err_ = err[0];
    }
    ~DriverProcess() {
        closeInput();
        if (pid_ > 0 && status_ < 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0) close(out_);
        if (err_ >= 0) close(err_);
    }

    void write(const std::string& text) {
        size_t done = 0;
        while (done < text.size()) {
            ssize_t n = ::write(in_, text.data() + done, text.size() - done);
            if (n <= 0) return;
            done += static_cast<size_t>(n);
        }
    }
    void closeInput() {
        if (in_ >= 0) close(in_);
        in_ = -1;
    }
    // Reads one line of standard output; "" when none comes within timeoutMs.
    std::string readLine(int timeoutMs = 30000) {
        for (;;) {
            if (auto nl = outBuf_.find('\n'); nl != std::string::npos) {
                std::string line = outBuf_.substr(0, nl);
                outBuf_.erase(0, nl + 1);
                return line;
            }
            pollfd p{out_, POLLIN, 0};
            if (poll(&p, 1, timeoutMs) <= 0) return {};
            char buf[65536];
            ssize_t n = read(out_, buf, sizeof buf);
            if (n <= 0) return {};
            outBuf_.append(buf, static_cast<size_t>(n));
        }
    }
    // Waits for the end; returns the exit status and keeps the rest of stdout and stderr.
    int wait() {
        closeInput();
        drain(out_, outBuf_);
        drain(err_, errBuf_);
        int status = 0;
        waitpid(pid_, &status, 0);
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return status_;
    }
    // Kills the driver at once (SIGKILL) and waits for it; the output it wrote before stays readable.
    void killNow() {
        if (pid_ > 0 && status_ < 0) kill(pid_, SIGKILL);
        wait();
    }
    const std::string& output() const { return outBuf_; }
    pid_t pid() const { return pid_; }
    const std::string& errors() const { return errBuf_; }

  private:
    static void drain(int fd, std::string& into) {
        char buf[65536];
        ssize_t n;
        while ((n = read(fd, buf, sizeof buf)) > 0) into.append(buf, static_cast<size_t>(n));
    }
    pid_t pid_ = -1;
    int in_ = -1, out_ = -1, err_ = -1;
    int status_ = -1;
    std::string outBuf_, errBuf_;
};

struct Result {
    int status;
    std::string out, err;
};

// Runs the driver on a script given as text (through standard input) and waits for it; extraEnv
// ("NAME=value" each) is added to its environment.
inline Result runScript(const std::string& script, std::vector<std::string> options = {},
                        std::vector<std::string> extraEnv = {}) {
    options.push_back("-");
    DriverProcess p(options, std::move(extraEnv));
    p.write(script);
    p.closeInput();
    int status = p.wait();
    return {status, p.output(), p.errors()};
}

// Splits text into lines.
inline std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start < text.size()) {
        size_t nl = text.find('\n', start);
        if (nl == std::string::npos) nl = text.size();
        out.push_back(text.substr(start, nl - start));
        start = nl + 1;
    }
    return out;
}

}  // namespace testing_driver
