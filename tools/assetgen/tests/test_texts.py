"""The generator's text checks: the table, the fit of every drawn text and the per-language layouts."""

import json
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

from art import draw  # noqa: E402
from art.ui import message  # noqa: E402
from pack import layouts, texts  # noqa: E402


def table_file(folder, images=None, labels=None):
    path = os.path.join(folder, "texts.json")
    with open(path, "w", encoding="utf-8") as f:
        json.dump({"languages": {"en": "English", "zh-CN": "简体中文"}, "images": images or {},
                   "labels": labels or {}}, f, ensure_ascii=False)
    return path


class TextTable(unittest.TestCase):
    def test_refuses_what_a_player_would_see_wrong(self):
        cases = {
            "a missing translation": {"play": {"en": "PLAY"}},
            "another count of values": {"day": {"en": "DAY {}", "zh-CN": "第天"}},
            "English in the Chinese": {"play": {"en": "PLAY", "zh-CN": "PLAY"}},
            "Chinese in the English": {"play": {"en": "开始", "zh-CN": "开始"}},
        }
        with tempfile.TemporaryDirectory() as d:
            for why, images in cases.items():
                with self.subTest(why), self.assertRaises(texts.TextError):
                    texts.load(table_file(d, images))

    def test_takes_the_switch_and_the_user_id_in_the_other_script(self):
        with tempfile.TemporaryDirectory() as d:
            table = texts.load(table_file(d, {"btn_lang": {"en": "中文", "zh-CN": "English"}},
                                          {"user_id": {"en": "Player ID: {}", "zh-CN": "用户id:{}"}}))
            self.assertEqual(texts.image_text(table, "user_id", "zh-CN"), "用户id:{}")


class FitCheck(unittest.TestCase):
    def tearDown(self):
        draw.LANG = "en"

    def test_a_text_shrinks_to_fit_but_never_below_a_readable_size(self):
        self.assertEqual(draw.fit_size("OK", 300, 40), 40)
        self.assertLess(draw.fit_size("KEEP MY LEVEL", 200, 40), 40)
        with self.assertRaises(draw.FitError):
            draw.fit_size("A TITLE FAR TOO LONG FOR ITS RIBBON", 200, 40)
        self.assertLess(draw.fit_size("关卡", 300, 40), 40, "Chinese stands as tall as capitals at a smaller size")

    def test_a_text_that_leaves_its_image_or_box_fails(self):
        cv = draw.Canvas(120, 40)
        with self.assertRaises(draw.FitError):
            draw.draw_text(cv, "GAME OVER", 60, 20, 30)
        with self.assertRaises(draw.FitError):
            draw.draw_text(draw.Canvas(400, 60), "GAME OVER", 200, 30, 30, max_w=100)
        with self.assertRaises(draw.FitError):
            draw.draw_text(draw.Canvas(400, 60), "tiny", 200, 30, 8)
        draw.draw_text(draw.Canvas(400, 60), "GAME OVER", 200, 30, 30, max_w=400)

    def test_a_message_wraps_chinese_between_characters_and_fails_rather_than_cut(self):
        lines = draw.wrap("随机翻开一张牌，奖品就归你！随机翻开一张牌，奖品就归你！", 300, 28)
        self.assertGreater(len(lines), 1)
        self.assertTrue(all(draw.text_width(line, 28) <= 300 for line in lines))
        self.assertFalse(any(line[0] in draw.NO_LINE_START for line in lines))
        with self.assertRaises(draw.FitError):
            message(200, "One card turns over at random and its prize is yours to keep forever", 28, lines_max=2)

    def test_a_chinese_image_draws_no_latin_word(self):
        draw.LANG = "zh-CN"
        with self.assertRaises(draw.FitError):
            draw.text_layer("GEMS", 20)
        draw.text_layer("¥6 ×10", 20)


class Layouts(unittest.TestCase):
    def test_a_layout_naming_a_label_is_written_once_per_language(self):
        doc = {"format": layouts.FORMAT, "root": {"type": "Node", "children": [
            {"type": "Text", "name": "Text_tip", "text": "@tip"}]}}
        table = {"languages": {"en": "English", "zh-CN": "简体中文"}, "images": {},
                 "labels": {"tip": {"en": "Come back tomorrow", "zh-CN": "明天再来"}}}
        with tempfile.TemporaryDirectory() as src, tempfile.TemporaryDirectory() as out:
            with open(os.path.join(src, "Mark.json"), "w", encoding="utf-8") as f:
                json.dump(doc, f)
            layouts.build(src, out, table)
            self.assertFalse(os.path.exists(os.path.join(out, "Mark.csb")))
            for lang, text in (("en", "Come back tomorrow"), ("zh-CN", "明天再来")):
                with open(os.path.join(out, "lang", lang, "Mark.csb"), encoding="utf-8") as f:
                    self.assertEqual(json.load(f)["root"]["children"][0]["text"], text)
            table["labels"] = {}
            with self.assertRaises(layouts.LayoutError):
                layouts.build(src, out, table)


if __name__ == "__main__":
    unittest.main()
