"""A small client for the game's headless driver (lexitiles --headless): one command a line,
one JSON answer a line."""
import json
import subprocess


class DriverError(RuntimeError):
    pass


class Game:
    def __init__(self, binary, *args, env=None):
        self.proc = subprocess.Popen([binary, "--headless", *args], stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE, text=True, bufsize=1, env=env)
        self.log = []

    def cmd(self, line, check=True):
        if self.proc.poll() is not None:
            raise DriverError(f"game exited with {self.proc.returncode} before: {line}")
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()
        answer = self.proc.stdout.readline()
        if not answer:
            raise DriverError(f"game died on: {line} (exit {self.proc.wait()})")
        data = json.loads(answer)
        if check and isinstance(data, dict) and "error" in data:
            raise DriverError(f"{line}: {data['error']}")
        return data

    def state(self):
        s = self.cmd("state")
        self.log.extend(s.get("log", []))
        return s

    def step(self, n=1):
        return self.cmd(f"step {n}")

    def wait(self, seconds):
        return self.cmd(f"wait {seconds}")

    def tap(self, x, y, hold=0.1):
        return self.cmd(f"tap {x:.1f} {y:.1f} {hold}")

    def click(self, path):
        return self.cmd(f"click {path}")

    def close(self):
        if self.proc.poll() is None:
            try:
                self.proc.stdin.write("quit\n")
                self.proc.stdin.flush()
            except BrokenPipeError:
                pass
            try:
                self.proc.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
        return self.proc.returncode
