<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CCombineInsertDlg</name>
    <message>
        <source>Combine then insert</source>
        <translation>组合后插入</translation>
    </message>
    <message>
        <source>Insert Assign</source>
        <translation>插入时指定</translation>
    </message>
    <message>
        <source>Using</source>
        <translation>使用</translation>
    </message>
    <message>
        <source>Text:</source>
        <translation>文字：</translation>
    </message>
    <message>
        <source>Angle:</source>
        <translation>角度：</translation>
    </message>
    <message>
        <source>Scale:</source>
        <translation>比例：</translation>
    </message>
    <message>
        <source>Classify:</source>
        <translation>分类：</translation>
    </message>
    <message>
        <source>Word:</source>
        <translation>词汇：</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>插入</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>CImportTextDlg</name>
    <message>
        <source>Import Text</source>
        <translation>导入文字</translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation>浏览...</translation>
    </message>
    <message>
        <source>Text File Import Configuration</source>
        <translation>文本文件导入设置</translation>
    </message>
    <message>
        <source>Splite by CR/LF</source>
        <translation>以换行分隔</translation>
    </message>
    <message>
        <source>Using</source>
        <translation>使用</translation>
    </message>
    <message>
        <source>Using Default</source>
        <translation>使用默认值</translation>
    </message>
    <message>
        <source>To Splite</source>
        <translation>分隔</translation>
    </message>
    <message>
        <source>Rotate Angle:</source>
        <translation>旋转角度：</translation>
    </message>
    <message>
        <source>Scale:</source>
        <translation>比例：</translation>
    </message>
    <message>
        <source>DWG import configuration</source>
        <translation>DWG 导入设置</translation>
    </message>
    <message>
        <source>Using DWG</source>
        <translation>使用图档值</translation>
    </message>
    <message>
        <source>Using defaut</source>
        <translation>使用默认值</translation>
    </message>
    <message>
        <source>Assign</source>
        <translation>指定</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>CWordBankManageDlg</name>
    <message>
        <source>WordBank Management</source>
        <translation>词库管理</translation>
    </message>
    <message>
        <source>Wordbank default</source>
        <translation>词库默认值</translation>
    </message>
    <message>
        <source>Text Height:</source>
        <translation>文字高度：</translation>
    </message>
    <message>
        <source>Angle:</source>
        <translation>角度：</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>导入</translation>
    </message>
    <message>
        <source>Input</source>
        <translation>输入</translation>
    </message>
    <message>
        <source>Modify</source>
        <translation>修改</translation>
    </message>
    <message>
        <source>Add &lt;</source>
        <translation>加入 &lt;</translation>
    </message>
    <message>
        <source>Remove &gt;</source>
        <translation>移除 &gt;</translation>
    </message>
    <message>
        <source>Add All &lt;&lt;</source>
        <translation>全部加入 &lt;&lt;</translation>
    </message>
    <message>
        <source>Defined words:</source>
        <translation>已定义的词汇：</translation>
    </message>
    <message>
        <source>Import words:</source>
        <translation>导入的词汇：</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>CWordBankSettingDlg</name>
    <message>
        <source>Workbank setting</source>
        <translation>词库设置</translation>
    </message>
    <message>
        <source>Precision</source>
        <translation>精度</translation>
    </message>
    <message>
        <source>Text Height Field:</source>
        <translation>文字高度栏：</translation>
    </message>
    <message>
        <source>Angle Field:</source>
        <translation>角度栏：</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>CWordBomFields</name>
    <message>
        <source>Wizard</source>
        <translation>向导</translation>
    </message>
    <message>
        <source>MID:</source>
        <translation>料号：</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>名称：</translation>
    </message>
    <message>
        <source>Memo:</source>
        <translation>备注：</translation>
    </message>
</context>
<context>
    <name>CWordEditDlg</name>
    <message>
        <source>Add/Modify Word</source>
        <translation>新增/修改词汇</translation>
    </message>
    <message>
        <source>WordBank:</source>
        <translation>词汇：</translation>
    </message>
    <message>
        <source>Angle:</source>
        <translation>角度：</translation>
    </message>
    <message>
        <source>Scale:</source>
        <translation>比例：</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>CWordListCtrl</name>
    <message>
        <source>Refersh</source>
        <translation>刷新</translation>
    </message>
    <message>
        <source>Manage WordBank</source>
        <translation>管理词库</translation>
    </message>
    <message>
        <source>Import selected entity</source>
        <translation>导入选取的图元</translation>
    </message>
    <message>
        <source>Combine then insert</source>
        <translation>组合后插入</translation>
    </message>
    <message>
        <source>System Setting</source>
        <translation>系统设置</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
</TS>
