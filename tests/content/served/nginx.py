"""Debian's nginx on a free loopback port with a temporary configuration, stopped by its pid.

Each test gets its own server (ctest runs tests in parallel). The workers run as the test's
user, so the served folder needs no other permissions.
"""
import os
import pwd
import shutil
import signal
import socket
import subprocess
import tempfile
import time

NGINX = shutil.which("nginx", path="/usr/sbin:/usr/bin:/sbin:/bin") or "/usr/sbin/nginx"

CONFIG = """
worker_processes 1;
daemon off;
{user}
pid {state}/nginx.pid;
error_log {state}/error.log warn;
events {{ worker_connections 64; }}
http {{
  access_log {state}/access.log;
  client_body_temp_path {state}/body;
  proxy_temp_path {state}/proxy;
  fastcgi_temp_path {state}/fastcgi;
  uwsgi_temp_path {state}/uwsgi;
  scgi_temp_path {state}/scgi;
  types {{ application/json json; }}
  default_type application/octet-stream;
  server {{
    listen 127.0.0.1:{port};
    root {root};
    etag on;
    {extra}
  }}
}}
"""


def free_port():
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class Nginx:
    """Serves `root` at http://127.0.0.1:<port>/ while started."""

    def __init__(self, root, extra=""):
        self.root = os.path.abspath(root)
        self.extra = extra  # more of the server block: locations that misbehave on purpose
        self.state = tempfile.mkdtemp(prefix="nginx-")
        self.process = None
        self.port = None

    @property
    def url(self):
        return f"http://127.0.0.1:{self.port}"

    def start(self):
        user = f"user {pwd.getpwuid(os.geteuid()).pw_name};" if os.geteuid() == 0 else ""
        for _ in range(5):
            self.port = self.port or free_port()
            config = os.path.join(self.state, "nginx.conf")
            with open(config, "w", encoding="utf-8") as handle:
                handle.write(CONFIG.format(user=user, state=self.state, port=self.port, root=self.root, extra=self.extra))
            self.process = subprocess.Popen([NGINX, "-p", self.state, "-c", config, "-e", f"{self.state}/error.log"],
                                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            if self._wait_until_listening():
                return self
            self.stop()
            self.port = None  # taken meanwhile: another port
        raise RuntimeError(f"nginx did not start; see {self.state}/error.log")

    def _wait_until_listening(self, seconds=10):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                return False
            try:
                with socket.create_connection(("127.0.0.1", self.port), timeout=0.2):
                    return True
            except OSError:
                time.sleep(0.05)
        return False

    def restart(self, extra=""):
        """The same port with other locations."""
        self.stop()
        self.extra = extra
        return self.start()

    def stop(self):
        if self.process and self.process.poll() is None:
            os.kill(self.process.pid, signal.SIGTERM)
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                os.kill(self.process.pid, signal.SIGKILL)
                self.process.wait()
        self.process = None

    def close(self):
        self.stop()
        shutil.rmtree(self.state, ignore_errors=True)

    def __enter__(self):
        return self.start()

    def __exit__(self, *_):
        self.close()
