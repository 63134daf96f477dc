#pragma once

class DbFixture;

// The staff and the items of the lawyer windows' tests: 管理员 (1), 张伟 (2),
// 张伟明 (3), a row without a name (4), 李娜 (5), a second 张伟 (6) and
// "王芳 " stored with a blank (7), with cases, contracts and diary items of
// early 2005 whose sums the tests know.
void staffFixture(DbFixture &db);
