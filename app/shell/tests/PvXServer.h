// An X server of a test program's own: Xvfb on a free display number, for whole runs of the shell
// on a real X display.
#pragma once

#include <QByteArray>
#include <QStandardPaths>

#include <csignal>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

/// An X server of the test program's own on a free display number, stopped at the end.
class XServer
{
public:
    XServer() = default;
    XServer(const XServer &) = delete;
    XServer &operator=(const XServer &) = delete;

    ~XServer() { stop(); }

    /// Starts Xvfb; the display's name (":N"), or empty with the reason in error.
    QByteArray start(std::string &error)
    {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (program.isEmpty()) {
            error = "Xvfb is not installed";
            return {};
        }
        int fds[2];
        if (pipe(fds) != 0) {
            error = "no pipe";
            return {};
        }
        const QByteArray path = program.toLocal8Bit();
        const std::string writeEnd = std::to_string(fds[1]);
        m_pid = fork();
        if (m_pid == 0) {
            close(fds[0]);
            const int null = open("/dev/null", O_RDWR);
            if (null >= 0) {
                dup2(null, STDIN_FILENO);
                dup2(null, STDOUT_FILENO);
                dup2(null, STDERR_FILENO);
            }
            execl(path.constData(), "Xvfb", "-displayfd", writeEnd.c_str(), "-screen", "0",
                  "1280x800x24", "-nolisten", "tcp", static_cast<char *>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        if (m_pid < 0) {
            close(fds[0]);
            error = "no child for Xvfb";
            return {};
        }
        // Xvfb writes the display number and a newline once it accepts clients.
        QByteArray number;
        pollfd reader{fds[0], POLLIN, 0};
        while (poll(&reader, 1, 20000) > 0) {
            char c = 0;
            if (read(fds[0], &c, 1) != 1 || c == '\n')
                break;
            number.append(c);
        }
        close(fds[0]);
        if (number.isEmpty()) {
            error = "Xvfb gave no display number";
            stop();
            return {};
        }
        return ":" + number;
    }

    void stop()
    {
        if (m_pid <= 0)
            return;
        kill(m_pid, SIGTERM);
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
};

/// The X server of a test suite: started before its first test, stopped after its last.
class PvSuiteXServer
{
public:
    static void start()
    {
        server() = std::make_unique<XServer>();
        display() = server()->start(error());
    }

    static void stop() { server().reset(); }

    /// The display's name (":N"), or empty with the reason in error().
    static QByteArray &display()
    {
        static QByteArray name;
        return name;
    }

    static std::string &error()
    {
        static std::string reason;
        return reason;
    }

private:
    static std::unique_ptr<XServer> &server()
    {
        static std::unique_ptr<XServer> running;
        return running;
    }
};
