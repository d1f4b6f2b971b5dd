"""The content migration tool, run as a user runs it, on copies of small fixtures."""
import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

HERE = Path(__file__).resolve().parent
TOOL = HERE.parents[2] / "tools" / "migrate" / "migrate_content.py"


def run(*args):
    return subprocess.run([sys.executable, str(TOOL), *map(str, args)], capture_output=True, text=True, timeout=60)


class MigrateContent(unittest.TestCase):
    def setUp(self):
        self.scratch = Path(tempfile.mkdtemp(prefix="velmora-migrate-"))
        self.addCleanup(shutil.rmtree, self.scratch)
        shutil.copytree(HERE / "Before", self.scratch / "content")
        self.ball = self.scratch / "content" / "Ball.json"

    def test_RenamesTheOldNamesAndKeepsEveryOtherByte(self):
        result = run(self.scratch / "content")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("1 files changed", result.stdout)
        self.assertEqual(self.ball.read_bytes(), (HERE / "After" / "Ball.json").read_bytes())

    def test_ASecondRunChangesNothing(self):
        run(self.ball)
        result = run(self.ball)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("0 files changed", result.stdout)
        self.assertEqual(self.ball.read_bytes(), (HERE / "After" / "Ball.json").read_bytes())

    def test_CheckListsTheFileAndWritesNothing(self):
        result = run("--check", self.ball)
        self.assertEqual(result.returncode, 1)
        self.assertIn("Ball.json: would change", result.stdout)
        self.assertEqual(self.ball.read_bytes(), (HERE / "Before" / "Ball.json").read_bytes())

    def test_ABadFileIsNamedAndLeftAsItIs(self):
        cases = {
            "not JSON": ('{"template": {"name": "Cut"', "not JSON"),
            "both names": ('{"template": {"name": "Both", "components": [{"type": "Rigidbody", "fields": '
                           '{"isKinematic": true, "kinematic": false}}]}}', "Rigidbody has both 'isKinematic' and "
                                                                            "'kinematic'"),
            "too deep": ("[" * 600 + "]" * 600, "nested deeper than 512 levels"),
        }
        for name, (text, problem) in cases.items():
            with self.subTest(name):
                bad = self.scratch / "Bad.json"
                bad.write_text(text)
                result = run(bad, self.ball)
                self.assertEqual(result.returncode, 2)
                self.assertIn(f"Bad.json: {problem}", result.stderr)
                self.assertEqual(bad.read_text(), text)
                self.assertEqual(self.ball.read_bytes(), (HERE / "After" / "Ball.json").read_bytes(),
                                 "the good file beside it is migrated")
                self.ball.write_bytes((HERE / "Before" / "Ball.json").read_bytes())


if __name__ == "__main__":
    unittest.main()
