"""Servers that stop half-way through a transfer:  held_servers.py KIND FOLDER

KIND is "http" or "ftp". The server listens on a free loopback port, prints its number, and ends
when its input closes. At its hold it writes FOLDER/held and waits for FOLDER/release, at most
HOLD_SECONDS; then it writes FOLDER/resumed and goes on.

http: answers request N (from 0) with the body in FOLDER/reply-N, or else "KSResult=OK", and holds
      the reply to request FOLDER/hold-at (1 when it is missing). It counts the requests in
      FOLDER/requests.
ftp:  any login; files live in FOLDER/files. It holds an upload after its first bytes, reading
      nothing meanwhile, and a download after its first bytes.
"""

import socket
import socketserver
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from pathlib import Path

LOOPBACK = "127.0.0.1"
HOLD_SECONDS = 10
# Small, so that a writer that the server does not read from soon waits.
DATA_BUFFER = 4096


def hold(folder):
    (folder / "held").touch()
    deadline = time.monotonic() + HOLD_SECONDS
    while not (folder / "release").exists() and time.monotonic() < deadline:
        time.sleep(0.005)
    (folder / "resumed").touch()


def http(folder):
    lock = threading.Lock()
    count = [0]

    class Handler(BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"
        disable_nagle_algorithm = True

        def do_POST(self):
            self.rfile.read(int(self.headers.get("Content-Length", 0)))
            with lock:
                number = count[0]
                count[0] += 1
                (folder / "requests").write_text(str(count[0]))
            hold_at = folder / "hold-at"
            if number == (int(hold_at.read_text()) if hold_at.exists() else 1):
                hold(folder)
            reply = folder / f"reply-{number}"
            body = reply.read_bytes() if reply.exists() else b"KSResult=OK"
            self.send_response(200)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

        def log_message(self, *_):
            pass

    server = ThreadingHTTPServer((LOOPBACK, 0), Handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server.server_port


def ftp(folder):
    files = folder / "files"
    files.mkdir(exist_ok=True)

    class Handler(socketserver.StreamRequestHandler):
        def reply(self, line):
            self.wfile.write(line.encode() + b"\r\n")

        def open_data(self):
            self.data = socket.socket()
            self.data.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, DATA_BUFFER)
            self.data.bind((LOOPBACK, 0))
            self.data.listen(1)
            return self.data.getsockname()[1]

        def transfer(self, command, path):
            connection, _ = self.data.accept()
            self.data.close()
            self.reply("150 Opening data connection")
            with connection:
                if command == "STOR":
                    received = connection.recv(DATA_BUFFER)
                    hold(folder)
                    while piece := connection.recv(65536):
                        received += piece
                    path.write_bytes(received)
                else:
                    content = path.read_bytes()
                    connection.sendall(content[:100])
                    hold(folder)
                    connection.sendall(content[100:])
            self.reply("226 Transfer complete")

        def handle(self):
            self.reply("220 Ready")
            for line in self.rfile:
                command, _, argument = line.decode("latin-1").strip().partition(" ")
                command = command.upper()
                path = files / Path(argument).name
                if command == "USER":
                    self.reply("331 Password required")
                elif command == "PASS":
                    self.reply("230 Logged in")
                elif command == "PWD":
                    self.reply('257 "/"')
                elif command == "EPSV":
                    self.reply(f"229 Entering Extended Passive Mode (|||{self.open_data()}|)")
                elif command == "PASV":
                    port = self.open_data()
                    self.reply(f"227 Entering Passive Mode (127,0,0,1,{port >> 8},{port & 255})")
                elif command == "SIZE":
                    if path.exists():
                        self.reply(f"213 {path.stat().st_size}")
                    else:
                        self.reply("550 No such file")
                elif command == "RETR" and not path.exists():
                    self.reply("550 No such file")
                elif command in ("STOR", "RETR"):
                    self.transfer(command, path)
                elif command == "QUIT":
                    self.reply("221 Bye")
                    return
                else:
                    self.reply("200 OK")

    server = socketserver.ThreadingTCPServer((LOOPBACK, 0), Handler)
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server.server_address[1]


if __name__ == "__main__":
    kind, folder = sys.argv[1], Path(sys.argv[2])
    print({"http": http, "ftp": ftp}[kind](folder), flush=True)
    sys.stdin.read()
