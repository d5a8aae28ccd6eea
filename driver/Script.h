#pragma once
// The driver's script language: one command a line, '#' starts a comment.

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "stage/Clock.h"

namespace driver {

struct Command {
    enum class Op {
        Wait,          // seconds
        Frames,        // count
        Tap,           // x y
        Down,          // x y
        Move,          // x y
        Up,            // x y
        Cancel,        //
        TapName,       // text
        Key,           // count (the key code)
        Pay,           // text: success | fail | cancel
        PayDelay,      // seconds
        ExitAnswer,    // text: yes | no
        Date,          // date
        Background,    //
        Foreground,    //
        Restart,       //
        CrashRestart,  //
        Cut,           //
        Dump,          //
        Snapshot,      // text (the file)
        Screen,        // x y: the device frame's width and height in pixels
        TapPixel,      // x y: a frame pixel
    };
    Op op = Op::Dump;
    double seconds = 0;
    long long count = 0;
    double x = 0, y = 0;
    std::string text;
    stage::LocalDate date;
};

// A line without a command (blank or only a comment), a command, or what is wrong with the line.
using ParsedLine = std::variant<std::monostate, Command, std::string>;

// Parses one script line.
ParsedLine parseLine(std::string_view line);

// Reads script lines from a file or, for "-", from standard input as they arrive. Standard input is
// read without buffering ahead, so a re-executed driver continues exactly where this one stopped.
class LineSource {
  public:
    // Opens path ("-": standard input); false when the file cannot be read.
    bool open(const std::string& path);
    // Reads the next line (without its end); false at the end of the input.
    bool next(std::string& line);
    ~LineSource();

  private:
    int fd_ = -1;
    bool ownsFd_ = false;
};

}  // namespace driver
